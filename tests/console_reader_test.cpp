// The reader as the dialogue uses it, one read or discard step at a time.
#include "console_io.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_console.hpp"

namespace translate_points {
namespace {

TEST(ConsoleReader, ADiscardStepDropsTheRestOfTheLineAndAReadWithoutOneTakesIt) {
    const struct {
        const char* name;
        std::string input;
        const char* steps;  // r: a read, d: a discard step
        std::vector<float> numbers;
    } cases[] = {
        {"a read after a discard step", "1 2\n3\n", "rdr", {1, 3}},
        {"a read after a read", "1 2\n3\n", "rrdr", {1, 2, 3}},
        {"two discard steps, one line", "1 2\n3\n4\n", "rddr", {1, 3}},
        {"the rest of a line of two reads", "1\n10 20 x\n30\n", "rdrrdr", {1, 10, 20, 30}},
    };
    for (const auto& c : cases) {
        // As typed, in small reads, and in one read with the blank lines
        // after it that the fast path wants.
        for (const std::string& input : {c.input, c.input + std::string(kShortNumberWindow, '\n')}) {
            SCOPED_TRACE(std::string(c.name) + (input.size() > c.input.size() ? ", padded" : ""));
            MemorySource source(input, input.size() > c.input.size() ? std::size_t{1} << 16 : 3);
            MemorySink sink;
            ConsoleWriter screen(sink);
            ConsoleReader reader(source, screen);
            ConsoleReader::Cursor keyboard(reader);
            std::vector<float> numbers;
            for (const char* step = c.steps; *step != '\0'; ++step) {
                if (*step == 'd') {
                    keyboard.discard_step();
                    continue;
                }
                const ConsoleReader::Reading reading = keyboard.read_number();
                ASSERT_NE(reading.found, ConsoleReader::Reading::Found::kEndOfInput);
                numbers.push_back(reading.value);
            }
            EXPECT_EQ(numbers, c.numbers);
        }
    }
}

}  // namespace
}  // namespace translate_points

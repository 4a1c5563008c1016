// The reader as the dialogue uses it, one read or discard step at a time:
// the usual read where it applies, else the reader's own.
#include "console_reader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "memory_console.hpp"

namespace translate_points {
namespace {

using Found = ConsoleReader::Reading::Found;

// One read at place, as the dialogue makes it; nullopt at the end of the
// input.  Every read here finds a number.
std::optional<float> read(ConsoleReader& reader, InputPlace& place) {
    const ShortNumber usual = ConsoleReader::read_usual_number(place);
    if (usual.end != nullptr) return usual.value;
    const ConsoleReader::Reading reading = reader.read_number(place);
    place = reading.place;
    if (reading.found == Found::kEndOfInput) return std::nullopt;
    EXPECT_TRUE(reading.found == Found::kNumberBelow1e19 || reading.found == Found::kNumber);
    return reading.value;
}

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
            ConsoleReader reader(source);
            InputPlace place = reader.start();
            std::vector<float> numbers;
            for (const char* step = c.steps; *step != '\0'; ++step) {
                if (*step == 'd') {
                    discard_step(place);
                    continue;
                }
                const std::optional<float> number = read(reader, place);
                ASSERT_TRUE(number.has_value());
                numbers.push_back(*number);
            }
            EXPECT_EQ(numbers, c.numbers);
        }
    }
}

TEST(ConsoleReader, LinesBeyondFourBillionAreCountedRight) {
    // From line 2^32 - 1 on: four line ends later, of each kind, the line
    // refused is 2^32 + 3, which a count of 32 bits would take for line 3.
    const std::string input = "1\n2\n\r\n\rnone\n" + std::string(kShortNumberWindow, '\n');
    MemorySource source(input);
    ConsoleReader reader(source);
    InputPlace place = reader.start();
    place.line = (std::uint64_t{1} << 32) - 1;
    ASSERT_EQ(read(reader, place), 1.0F);
    discard_step(place);
    ASSERT_EQ(read(reader, place), 2.0F);
    discard_step(place);
    const ConsoleReader::Reading none = reader.read_number(place);
    ASSERT_EQ(none.found, Found::kNoNumber);
    EXPECT_EQ(reader.drop_refused_line(none).line, (std::uint64_t{1} << 32) + 3);
}

}  // namespace
}  // namespace translate_points

// The writer's buffer: what the sink is handed, and when.
#include "console_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "byte_streams.hpp"

namespace translate_points {
namespace {

// A sink that keeps each write it is handed.
class WritesSink final : public ByteSink {
public:
    void write_all(std::string_view bytes) override { writes.emplace_back(bytes); }
    std::vector<std::string> writes;
};

TEST(ConsoleWriter, TextsOfAnyLengthReachTheSinkInOrder) {
    constexpr std::size_t kCapacity = ConsoleWriter::kMinCapacity;
    const std::string longer(3 * kCapacity + 1, 'L');
    const std::string whole(kCapacity, 'W');
    const std::string small = "small";
    const struct {
        const char* name;
        std::vector<std::string> texts;
        std::vector<std::string> writes;  // the sink's, once the writer is flushed
    } cases[] = {
        {"small texts collect", {small, small}, {small + small}},
        {"a text that fills the buffer", {whole, small}, {whole, small}},
        {"a text beyond the room left", {small, whole}, {small, whole}},
        {"a text longer than the buffer, alone", {longer}, {longer}},
        {"a text longer than the buffer, after and before others", {small, longer, small}, {small, longer, small}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WritesSink sink;
        ConsoleWriter writer(sink, kCapacity);
        for (const std::string& text : c.texts) writer.write(text);
        writer.flush();
        EXPECT_EQ(sink.writes, c.writes);
    }
}

// Wherever the buffer stands, a reservation gives room for all the bytes
// asked for, and they follow what came before.
TEST(ConsoleWriter, AReservationHoldsItsBytesWhereverTheBufferStands) {
    constexpr std::size_t kCapacity = ConsoleWriter::kMinCapacity;
    for (const std::size_t size : {std::size_t{1}, kCapacity / 2, kCapacity}) {
        for (std::size_t filled = 0; filled <= kCapacity; ++filled) {
            SCOPED_TRACE(testing::Message() << size << " bytes after " << filled);
            WritesSink sink;
            ConsoleWriter writer(sink, kCapacity);
            writer.write(std::string(filled, 'a'));
            char* const out = writer.reserve(size);
            std::fill_n(out, size, 'b');
            writer.commit(out + size);
            writer.flush();
            std::string received;
            for (const std::string& write : sink.writes) received += write;
            EXPECT_EQ(received, std::string(filled, 'a') + std::string(size, 'b'));
        }
    }
}

}  // namespace
}  // namespace translate_points

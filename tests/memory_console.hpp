// The console over memory, for tests, fuzzers and benchmarks: input held in
// a string and handed out in pieces, output collected in one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "console_io.hpp"

namespace translate_points {

// Input held in memory, handed out at most chunk bytes a read (a terminal
// hands out a line a read, a pipe a block); typed: as if typed at a
// terminal that echoes it.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string bytes, std::size_t chunk = 1 << 16, bool typed = false)
        : bytes_(std::move(bytes)), chunk_(chunk), typed_(typed) {}

    std::size_t read_some(char* into, std::size_t capacity) override {
        const std::size_t size = std::min({capacity, chunk_, bytes_.size() - position_});
        std::memcpy(into, bytes_.data() + position_, size);
        position_ += size;
        return size;
    }
    [[nodiscard]] bool echoes_typing() const override { return typed_; }

private:
    std::string bytes_;
    std::size_t chunk_;
    bool typed_;
    std::size_t position_ = 0;
};

// Output collected in memory; terminal: as if it showed on a terminal.
class MemorySink final : public ByteSink {
public:
    explicit MemorySink(bool terminal = false) : terminal_(terminal) {}
    void write_all(std::string_view bytes) override { text.append(bytes); }
    [[nodiscard]] bool is_terminal() const override { return terminal_; }
    std::string text;

private:
    bool terminal_;
};

}  // namespace translate_points

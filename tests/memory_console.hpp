// The console over memory, for tests, fuzzers and benchmarks: input held in
// a string and handed out in pieces, output collected in one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "byte_streams.hpp"

namespace translate_points {

// Input held in memory, handed out in pieces of the sizes given, one a
// read, over and over (a pipe hands out a block a read); typed_at: as if
// typed at that terminal, which echoes it and hands out no more than a line
// a read.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string bytes, std::size_t piece = 1 << 16, TerminalId typed_at = kNoTerminal)
        : MemorySource(std::move(bytes), std::vector<std::size_t>{piece}, typed_at) {}
    MemorySource(std::string bytes, std::vector<std::size_t> pieces, TerminalId typed_at = kNoTerminal)
        : bytes_(std::move(bytes)), pieces_(std::move(pieces)), typed_at_(typed_at) {}

    std::size_t read_some(char* into, std::size_t capacity) override {
        if (read_error_ && position_ == bytes_.size()) throw *read_error_;
        const std::size_t piece = std::max<std::size_t>(1, pieces_[reads_++ % pieces_.size()]);
        std::size_t size = std::min({capacity, piece, bytes_.size() - position_});
        if (typed_at_ != kNoTerminal) {
            // A terminal hands over a line a read, as its Enter key ends it.
            const std::size_t line_end = bytes_.find_first_of("\r\n", position_);
            if (line_end != std::string::npos) size = std::min(size, line_end + 1 - position_);
        }
        std::memcpy(into, bytes_.data() + position_, size);
        position_ += size;
        return size;
    }
    [[nodiscard]] TerminalId echoing_terminal() const override { return typed_at_; }

    // Once every byte is handed out, reads fail so, where they would give
    // the end of the input.
    void fail_at_the_end(IoError error) { read_error_ = std::move(error); }

private:
    std::string bytes_;
    std::vector<std::size_t> pieces_;
    TerminalId typed_at_;
    std::size_t position_ = 0;
    std::size_t reads_ = 0;
    std::optional<IoError> read_error_;
};

// Output collected in memory; terminal: as if it showed on that terminal.
class MemorySink final : public ByteSink {
public:
    explicit MemorySink(TerminalId terminal = kNoTerminal) : terminal_(terminal) {}
    void write_all(std::string_view bytes) override {
        if (write_error_) throw *write_error_;
        text.append(bytes);
    }
    void close() override {
        ++closes;
        if (close_error_) throw *close_error_;
    }
    [[nodiscard]] TerminalId terminal() const override { return terminal_; }

    // Every later write fails so.
    void fail_writes(IoError error) { write_error_ = std::move(error); }
    // The close fails so.
    void fail_close(IoError error) { close_error_ = std::move(error); }

    std::string text;
    int closes = 0;

private:
    TerminalId terminal_;
    std::optional<IoError> write_error_;
    std::optional<IoError> close_error_;
};

}  // namespace translate_points

// The dialogue's output, collected in a buffer and handed to its sink in
// large blocks: a pipe or file gets a few large writes instead of one a
// line.  Whoever waits for input flushes it first, so that a person at a
// terminal sees every prompt and result before typing.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "byte_streams.hpp"

namespace translate_points {

class ConsoleWriter {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 16;
    // The least capacity, and the most that one reserve may ask room for:
    // it hands its bytes over whole, after a flush if need be.
    static constexpr std::size_t kMinCapacity = 128;

    explicit ConsoleWriter(ByteSink& sink, std::size_t capacity = kCapacity);

    // Text of any length: after what was written before it, in the buffer
    // where it fits there, else handed to the sink itself.  Throws IoError.
    void write(std::string_view text) {
        if (room() < text.size()) {
            flush();
            if (room() < text.size()) {
                sink_.write_all(text);
                return;
            }
        }
        std::memcpy(next_, text.data(), text.size());
        next_ += text.size();
    }
    // Room for at least size bytes (size <= kMinCapacity): write them at the
    // pointer returned, then pass the end of what was written to commit.
    char* reserve(std::size_t size) {
        assert(size <= kMinCapacity);
        if (room() < size) flush();
        return next_;
    }
    void commit(char* end) {
        assert(end >= next_ && end <= limit_);
        next_ = end;
    }
    // Hands everything written so far to the sink.  Throws IoError.
    void flush();
    // Flushes, and ends the output for good.  Throws IoError.
    void close();

private:
    [[nodiscard]] std::size_t room() const { return static_cast<std::size_t>(limit_ - next_); }

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    char* next_;   // where the next byte goes
    char* limit_;  // the end of the buffer
};

}  // namespace translate_points

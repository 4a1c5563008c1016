// The console seen as bytes: where they come from (ByteSource) and where
// they go (ByteSink), and the error of either.  No system call is made
// here: the sources and sinks over the operating system are in
// system_console.hpp (and those over memory, for tests, in
// tests/memory_console.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace translate_points {

// A failed read or write, with the system's own words for the reason.
struct IoError {
    enum class Kind {
        kRead,
        kWrite,
        kReaderGone,  // the output's reader has gone away: no error to report
    };
    Kind kind;
    std::string reason;
};

// The terminal a stream is on: a number that the streams on one terminal
// share, or kNoTerminal.
using TerminalId = std::uint64_t;
inline constexpr TerminalId kNoTerminal = 0;

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Waits for input and stores up to capacity bytes at into; returns how
    // many, 0 only at the end of the input.  Throws IoError.
    virtual std::size_t read_some(char* into, std::size_t capacity) = 0;
    // The terminal at which a person types the input, where it echoes what
    // is typed, so that its cursor stands after the echo of each byte read;
    // kNoTerminal for any other input (a file, a pipe, a terminal that does
    // not echo).
    [[nodiscard]] virtual TerminalId echoing_terminal() const { return kNoTerminal; }
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Hands over every byte of bytes, or throws IoError.
    virtual void write_all(std::string_view bytes) = 0;
    // Ends the output for good.  Some file systems (NFS, some FUSE ones)
    // report a failed earlier write only here: throws IoError then.
    virtual void close() {}
    // The terminal the bytes show on, or kNoTerminal.
    [[nodiscard]] virtual TerminalId terminal() const { return kNoTerminal; }
};

}  // namespace translate_points

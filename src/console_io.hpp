// The console, seen as bytes: where they come from (ByteSource), where they
// go (ByteSink), and the buffers the dialogue reads and writes through.  No
// system call is made here: the sources and sinks over the operating system
// are in system_console.hpp (and those over memory, for tests, in
// tests/memory_console.hpp).
//
// ConsoleReader turns the input into the dialogue's reads: skip white space,
// scan one number, drop the rest of its line (the discard step).
// ConsoleWriter collects the output and hands it on in large blocks.  The
// reader flushes the writer whenever it is about to wait for input, so a
// person at a terminal sees every prompt and result before typing, and a
// pipe gets a few large writes instead of one per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "number_reading.hpp"
#include "short_number.hpp"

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

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Waits for input and stores up to capacity bytes at into; returns how
    // many, 0 only at the end of the input.  Throws IoError.
    virtual std::size_t read_some(char* into, std::size_t capacity) = 0;
    // Whether a person types the input at a terminal that echoes it, so that
    // input ending inside a line leaves the cursor after the echo of it.
    [[nodiscard]] virtual bool echoes_typing() const { return false; }
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Hands over every byte of bytes, or throws IoError.
    virtual void write_all(std::string_view bytes) = 0;
    // Ends the output for good.  Some file systems (NFS, some FUSE ones)
    // report a failed earlier write only here: throws IoError then.
    virtual void close() {}
    // Whether the bytes show on a terminal.
    [[nodiscard]] virtual bool is_terminal() const { return false; }
};

// The first bytes of a longer text, for quoting it in a message.
struct Excerpt {
    static constexpr std::size_t kLimit = 40;
    void add(const char* bytes, std::size_t size);
    std::string bytes;       // at most kLimit of them
    bool truncated = false;  // the text went on beyond them
};

class ConsoleWriter {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 16;

    explicit ConsoleWriter(ByteSink& sink);

    void write(std::string_view text) {
        if (room() < text.size()) {
            write_in_pieces(text);
            return;
        }
        std::memcpy(next_, text.data(), text.size());
        next_ += text.size();
    }
    // Room for at least size bytes (size <= kCapacity): write them at the
    // pointer returned, then pass the end of what was written to commit.
    char* reserve(std::size_t size) {
        if (room() < size) flush();
        return next_;
    }
    void commit(char* end) { next_ = end; }
    // Hands everything written so far to the sink.  Throws IoError.
    void flush();
    [[nodiscard]] bool is_terminal() const { return sink_.is_terminal(); }

private:
    void write_in_pieces(std::string_view text);
    [[nodiscard]] std::size_t room() const { return static_cast<std::size_t>(limit_ - next_); }

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    char* next_;   // where the next byte goes
    char* limit_;  // the end of the buffer
};

// The line-end rule, asked by every part of the reader that meets a line
// end: a line ends at a line feed (LF), a carriage return and line feed
// (CR LF), or a carriage return alone (CR), so files from Unix, Windows and
// the old Mac read alike, and lines are counted by that rule.  The byte
// before a line end is readable, as is the byte after it (see
// ConsoleReader's buffer).
namespace line_ends {

constexpr bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// The line end at p ends a line, unless it is the LF of a CR LF, whose CR
// has ended it already (the CR may have come in the previous read).
inline bool ends_a_line(const char* p) { return *p == '\r' || p[-1] != '\r'; }

// Past the line end at p, and past the LF of a CR LF too where it has come.
inline const char* past(const char* p) { return p + 1 + static_cast<int>(p[0] == '\r' && p[1] == '\n'); }

// The line end of nearly every line, right after its number: an LF, which
// there ends the line on its own, one byte long.
inline bool is_lf_after_text(const char* p) { return *p == '\n'; }

}  // namespace line_ends

// The input as the dialogue reads it: numbers, one a line, as line_ends
// says lines end; lines are counted from 1.  A UTF-8 byte-order mark at the
// very start of the input is passed over.
class ConsoleReader {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 18;

    enum class Token {
        kNumber,      // number() holds it
        kNoNumber,    // the first text after the white space is no number
        kEndOfInput,  // only white space was left
    };

    // Output waiting in screen is flushed before every wait for input.
    ConsoleReader(ByteSource& input, ConsoleWriter& screen);

    // Skips white space (blank, tab, vertical tab, form feed, line ends),
    // then takes the longest run of characters that forms a number.  The
    // rest of its line stays pending.
    Token read_number() {
        // Most numbers stand at the start of their line, well inside the
        // buffer, and are short.  (Before the first read the buffer is
        // empty: the byte-order mark is looked for first.)
        if (bytes_left() >= kShortNumberWindow && take_short_number(position_)) return Token::kNumber;
        return read_any_number();
    }

    // The value of the last number read.
    [[nodiscard]] float number() const { return number_; }
    // Whether it may overflow a sum with a finite float: a short number
    // (below 10^19) cannot.
    [[nodiscard]] bool number_may_overflow() const { return !number_is_short_; }

    // The discard step: drops what is pending of the line of the last read,
    // its line end included; does nothing when nothing of it is pending.
    // It waits for input only where that line is not yet all in.
    void discard_step() {
        if (pending_line_ends_here()) {
            line_pending_ = false;
            ++position_;
            ++line_;
            return;
        }
        drop_line(nullptr);
    }

    // The discard step and read_number at once, where both take the usual
    // way: the line of the last number ends right after it, at an LF, and
    // the next line starts with a short number (so one that cannot overflow
    // a sum).  Returns whether they did; where not, nothing has changed.
    bool take_next_line_number() {
        if (!pending_line_ends_here() || bytes_left() <= kShortNumberWindow || !take_short_number(position_ + 1)) {
            return false;
        }
        ++line_;  // the line of the new number, which is pending in turn
        return true;
    }

    // What a message about a line the dialogue cannot use quotes: where the
    // last read found no number, the line from there; where it found one
    // that may overflow, the number.
    struct RefusedLine {
        std::uint64_t line;
        Excerpt text;
    };
    // The discard step for such a line, after a read that found no number
    // or one that may overflow.
    RefusedLine drop_refused_line();

    // The input has ended inside a line that was typed at a terminal: the
    // cursor stands after its echo.
    [[nodiscard]] bool ended_inside_typed_line() const {
        return input_ended_ && !line_ends::is_line_end(end_[-1]) && input_.echoes_typing();
    }

private:
    // A short number at start, where the window of bytes it may read is in
    // the buffer.
    bool take_short_number(const char* start) {
        const ShortNumber number = read_short_number(start);
        if (number.end == nullptr) return false;
        line_pending_ = true;
        position_ = number.end;
        number_ = number.value;
        number_is_short_ = true;
        return true;
    }
    [[nodiscard]] std::size_t bytes_left() const { return static_cast<std::size_t>(end_ - position_); }
    [[nodiscard]] std::string_view pending() const { return {position_, bytes_left()}; }
    // The line of the last read ends at an LF right where reading stands.
    [[nodiscard]] bool pending_line_ends_here() const {
        return line_pending_ && line_ends::is_lf_after_text(position_);
    }
    // The rest of read_number.
    Token read_any_number();
    [[nodiscard]] Excerpt number_text() const;
    void drop_line(Excerpt* dropped);
    bool refill();
    void pass_byte_order_mark();

    ByteSource& input_;
    ConsoleWriter& screen_;
    // The bytes of the last read, with one byte before them, the last byte
    // of the read before (for the line-end rule; at first a line end), and
    // a NUL after them, at *end_.
    std::unique_ptr<char[]> buffer_;
    const char* position_;  // the next byte to read
    char* end_;             // the end of the bytes read
    bool input_ended_ = false;
    bool byte_order_mark_passed_ = false;  // or looked for and not found
    bool line_pending_ = false;            // the discard step has a line to drop
    std::uint64_t line_ = 1;               // the line of the byte at position_

    float number_ = 0.0F;
    bool number_is_short_ = false;

    // The last number that took the general path: its bytes start at
    // token_start_ in the buffer, after token_head_, the first bytes of it
    // that came in earlier reads.
    NumberScanner scanner_;
    const char* token_start_ = nullptr;
    Excerpt token_head_;
};

}  // namespace translate_points

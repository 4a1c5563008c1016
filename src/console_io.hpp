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

#include <cassert>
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
    // The text turned out to be only its first length bytes: keeps no more
    // of them, and notes whether it holds fewer.
    void cut(std::uint64_t length);
    void clear() {
        bytes.clear();
        truncated = false;
    }
    std::string bytes;       // at most kLimit of them
    bool truncated = false;  // the text went on beyond them
};

class ConsoleWriter {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 16;
    // The least capacity, and the most that one write or reserve may ask
    // room for: each hands its bytes over whole, after a flush if need be.
    static constexpr std::size_t kMinCapacity = 128;

    explicit ConsoleWriter(ByteSink& sink, std::size_t capacity = kCapacity);

    void write(std::string_view text) {
        char* const out = reserve(text.size());
        std::memcpy(out, text.data(), text.size());
        commit(out + text.size());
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
    [[nodiscard]] bool is_terminal() const { return sink_.is_terminal(); }

private:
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

}  // namespace line_ends

// White space within a line: blank, tab, vertical tab, form feed.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The input as the dialogue reads it: numbers, one a line, as line_ends
// says lines end; lines are counted from 1.  A UTF-8 byte-order mark at the
// very start of the input is passed over.
class ConsoleReader {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 18;
    // The least capacity: a byte-order mark split across reads is gathered
    // in the buffer, with room for one byte more.
    static constexpr std::size_t kMinCapacity = 3;

    // What a read found.
    struct Reading {
        enum class Found : std::uint8_t {
            kShortNumber,  // below 10^19 in magnitude: no sum with a finite float overflows
            kNumber,       // any other number, which a sum may take beyond single precision
            kNoNumber,     // the first text after the white space is no number
            kEndOfInput,   // only white space was left
        };
        Found found;
        float value;  // the number's, rounded to single precision
    };

    // Output waiting in screen is flushed before every wait for input.
    // Reads hand over at most capacity bytes (at least kMinCapacity).
    ConsoleReader(ByteSource& input, ConsoleWriter& screen, std::size_t capacity = kCapacity);

    // The dialogue's reads go through a Cursor (below), which takes the
    // usual way itself; the reader's own read serves for the rest, from any
    // state of the reader: it drops the line that the discard step marked,
    // skips white space (blank, tab, vertical tab, form feed, line ends),
    // then takes the longest run of characters that forms a number.  The
    // rest of its line stays pending.
    class Cursor;
    Reading read_number() { return read_past_white_space(); }

    // What a message about a line the dialogue cannot use quotes: where the
    // read found no number, the line from there; where it found one that
    // is of no use, the number.
    struct RefusedLine {
        std::uint64_t line;
        Excerpt text;
    };
    // Drops the line of refused, the result of the last read: a number that
    // is no short one, or no number.
    RefusedLine drop_refused_line(const Reading& refused);

    // The input has ended inside a line that was typed at a terminal: the
    // cursor stands after its echo.
    [[nodiscard]] bool ended_inside_typed_line() const {
        return input_ended_ && !line_ends::is_line_end(end_[-1]) && input_.echoes_typing();
    }

private:
    enum class RestOfLine : std::uint8_t {
        kNone,     // nothing of the last number's line is pending
        kPending,  // the rest of it is
        kMarked,   // and the discard step has marked it for the next read to drop
    };

    [[nodiscard]] std::size_t bytes_left() const { return static_cast<std::size_t>(end_ - position_); }
    [[nodiscard]] std::string_view pending() const { return {position_, bytes_left()}; }
    // Past the line end at p; these two are the only ones that count lines.
    const char* pass_line_end(const char* p) {
        line_ += static_cast<unsigned>(line_ends::ends_a_line(p));
        return line_ends::past(p);
    }
    // The same for an LF right after text, which ends a line on its own.
    const char* pass_lf_after_text(const char* p) {
        assert(*p == '\n' && p[-1] != '\r');
        ++line_;
        return p + 1;
    }
    [[nodiscard]] bool invariants_hold() const;

    // The one place that chooses the path of a read, at text, where the
    // next text may start, with nothing of a marked line before it: the
    // fast path takes a short number there where the window it reads is in
    // the buffer (end is the end of the bytes read); where it does not,
    // read_from takes what is there.
    static ShortNumber short_number_at(const char* text, const char* end) {
        if (static_cast<std::size_t>(end - text) < kShortNumberWindow) return short_numbers::kNotShort;
        return read_short_number(text);
    }
    // The read at text, by the path short_number_at chooses.
    Reading take_text(const char* text) {
        const ShortNumber number = short_number_at(text, end_);
        if (number.end == nullptr) return read_from(text);
        position_ = number.end;
        rest_of_line_ = RestOfLine::kPending;
        return {Reading::Found::kShortNumber, number.value};
    }
    // The general path, from text: where that is white space (a blank line
    // after the marked one), it is passed first, and the fast path tried
    // again where the text starts.
    Reading read_from(const char* text) {
        position_ = text;
        rest_of_line_ = RestOfLine::kNone;
        return at_white_space() ? read_past_white_space() : read_long_number();
    }
    // White space is next, or the end of the bytes read.
    [[nodiscard]] bool at_white_space() const {
        return position_ == end_ || is_blank(*position_) || line_ends::is_line_end(*position_);
    }

    // The rest of read_number.
    Reading read_past_white_space();
    Reading read_long_number();
    void drop_line(Excerpt* dropped);
    bool refill();
    void pass_byte_order_mark();

    ByteSource& input_;
    ConsoleWriter& screen_;
    std::size_t capacity_;
    // The bytes of the last read, with one byte before them, the last byte
    // of the read before (for the line-end rule; at first a line end), and
    // a NUL after them, at *end_.
    std::unique_ptr<char[]> buffer_;
    const char* position_;  // the next byte to read
    char* end_;             // the end of the bytes read
    bool input_ended_ = false;
    bool byte_order_mark_passed_ = false;  // or looked for and not found
    RestOfLine rest_of_line_ = RestOfLine::kNone;
    std::uint64_t line_ = 1;  // the line of the byte at position_

    // The general path's scanner, and the text of its last read: the
    // number, or what it took of text that is no number.
    NumberScanner scanner_;
    Excerpt long_number_text_;
};

// The dialogue's reads, through a reader: the reader's place in the input
// (where reading stands, the end of the bytes read, the state of the last
// number's line) held here, in the dialogue's locals, so that they stay in
// registers.  (Held by the reader, they would be stored and loaded again
// around every number, as the output's bytes, written through a char
// pointer, might be any of them.)  The reader holds them while it works on
// its own: they are handed over to it before each call out of here, and
// taken back after it.
class ConsoleReader::Cursor {
public:
    explicit Cursor(ConsoleReader& reader) : reader_(reader) { take_back(); }

    // Drops the line that the discard step marked, skips white space (blank,
    // tab, vertical tab, form feed, line ends), then takes the longest run
    // of characters that forms a number.  The rest of its line stays
    // pending.
    Reading read_number() {
        // Nearly always the marked line ends right here, at the LF after
        // its number, and the next line starts with a short number.
        // (Before the first read the buffer is empty: the byte-order mark
        // is looked for first.)
        const char* text = position_;
        if (rest_of_line_ == RestOfLine::kMarked && *position_ == '\n') {
            text = reader_.pass_lf_after_text(position_);
            const ShortNumber number = short_number_at(text, end_);
            if (number.end != nullptr) {
                position_ = number.end;
                rest_of_line_ = RestOfLine::kPending;
                return {Reading::Found::kShortNumber, number.value};
            }
        }
        // The general path: from the text of the next line, where the
        // marked one has been passed, else from where reading stands.
        hand_over();
        const Reading reading = text != position_ ? reader_.read_from(text) : reader_.read_number();
        take_back();
        return reading;
    }

    // The discard step, after a read that found a number: marks what is
    // pending of its line, the line end included, for the next read to
    // drop.  It never waits for input; where the line is marked already,
    // nothing more is pending, and it does nothing.
    void discard_step() {
        assert(rest_of_line_ != RestOfLine::kNone);
        rest_of_line_ = RestOfLine::kMarked;
    }

    // The place, handed over to the reader for its own work (the drop of a
    // refused line and the reads after it), and taken back after it; where
    // that work ends the dialogue (with an exception), it stays the
    // reader's.
    void hand_over() {
        reader_.position_ = position_;
        reader_.rest_of_line_ = rest_of_line_;
    }
    void take_back() {
        assert(reader_.invariants_hold());
        position_ = reader_.position_;
        end_ = reader_.end_;
        rest_of_line_ = reader_.rest_of_line_;
    }

private:
    ConsoleReader& reader_;
    const char* position_;
    const char* end_;
    RestOfLine rest_of_line_;
};

}  // namespace translate_points

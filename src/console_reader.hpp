// The input as the dialogue reads it: numbers, one a line, as line_ends.hpp
// says lines end; lines are counted from 1.  A UTF-8 byte-order mark at the
// very start of the input is passed over.
//
// Where reading stands is a value, InputPlace, with one owner: the one who
// reads (the dialogue's loop).  The usual read moves the place itself;
// everything else is the reader's work, which reads from a copy of the
// place and returns it, moved on, with what it read, as a place is a value
// that can be copied and handed back.  The reader itself holds the buffer,
// what it knows of the source, and the general path's scanner.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "byte_streams.hpp"
#include "excerpt.hpp"
#include "line_ends.hpp"
#include "number_reading.hpp"
#include "short_number.hpp"

namespace translate_points {

// What is pending of the line of the last number read.
enum class RestOfLine : std::uint8_t {
    kNone,     // nothing: no number has been read, or its line was dropped
    kPending,  // the rest of it, line end included
    kMarked,   // and the discard step has marked it for the next read to drop
};

// Where reading stands in the bytes the reader holds.
struct InputPlace {
    const char* next;    // the next byte to read
    const char* end;     // the end of the bytes read, where a NUL stands
    std::uint64_t line;  // the line of the byte at next
    RestOfLine rest_of_line;
};

// The discard step, after a read that found a number: marks what is pending
// of its line, the line end included, for the next read to drop.  It never
// waits for input; where the line is marked already, nothing more is
// pending, and it does nothing.
inline void discard_step(InputPlace& place) {
    assert(place.rest_of_line != RestOfLine::kNone);
    place.rest_of_line = RestOfLine::kMarked;
}

class ConsoleReader {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 18;
    // The least capacity: a byte-order mark split across reads is gathered
    // in the buffer, with room for one byte more.
    static constexpr std::size_t kMinCapacity = 3;

    // Reads hand over at most capacity bytes (at least kMinCapacity).
    explicit ConsoleReader(ByteSource& input, std::size_t capacity = kCapacity);

    // Where reading stands before the first read.
    [[nodiscard]] InputPlace start() const;

    // The usual read: where the marked line ends right at place, at
    // the LF after its number, and the next line starts with a short number
    // whose window is in the buffer, takes that number: moves place past it
    // and returns it (its magnitude below 10^19).  Otherwise it returns no
    // number (end nullptr) and leaves place as it is, for read_number.
    static ShortNumber read_usual_number(InputPlace& place) {
        if (place.rest_of_line != RestOfLine::kMarked || *place.next != '\n') return short_numbers::kNotShort;
        assert(place.next[-1] != '\r');  // an LF right after the number ends a line of its own
        const ShortNumber number = short_number_at(place.next + 1, place.end);
        if (number.end != nullptr) place = {number.end, place.end, place.line + 1, RestOfLine::kPending};
        return number;
    }

    // What a read found, where reading stands after it, and what a message
    // about it would quote: the number (where it found one by the general
    // path), or what it took of text that is no number.
    struct Reading {
        enum class Found : std::uint8_t {
            kNumberBelow1e19,  // in magnitude: no sum with a finite float overflows
            kNumber,           // any other number, which a sum may take beyond single precision
            kNoNumber,         // the first text after the white space is no number
            kEndOfInput,       // only white space was left
        };
        Found found;
        float value;  // the number's, rounded to single precision
        InputPlace place;
        Excerpt text;
    };

    // The read from any place: drops the line that the discard step marked,
    // skips white space (blank, tab, vertical tab, form feed, line ends),
    // waiting for input as long as there is only that, then takes the
    // longest run of characters that forms a number.  The rest of its line
    // stays pending.  The caller's place is left as it was: the reading
    // returns the place after it.
    [[nodiscard]] Reading read_number(const InputPlace& from);

    // A line the dialogue cannot use, dropped: the line it was, what a
    // message about it quotes (where the read found no number, the line
    // from there; where it found a number of no use, the number), and where
    // reading stands after it.
    struct RefusedLine {
        std::uint64_t line;
        Excerpt text;
        InputPlace place;
    };
    // Drops the line of refused, a read that found a number, but none below
    // 10^19, or no number.
    [[nodiscard]] RefusedLine drop_refused_line(const Reading& refused);

private:
    // The one place that chooses the path of a read, at text, where the
    // next text may start, with nothing of a marked line before it: the
    // fast path takes a short number there where the window it reads is in
    // the buffer (end is the end of the bytes read); where it does not, the
    // general path takes what is there.
    static ShortNumber short_number_at(const char* text, const char* end) {
        if (static_cast<std::size_t>(end - text) < kShortNumberWindow) return short_numbers::kNotShort;
        return read_short_number(text);
    }

    [[nodiscard]] bool holds(const InputPlace& place) const;
    Reading take_text(InputPlace place);
    Reading read_long_number(InputPlace place);
    void drop_line(InputPlace& place, Excerpt* dropped);
    bool refill(InputPlace& place);
    void pass_byte_order_mark(InputPlace& place);

    ByteSource& input_;
    std::size_t capacity_;
    // The bytes of the last read, with one byte before them, the last byte
    // of the read before (for the line-end rule; at first a line end), and
    // a NUL after them.
    std::unique_ptr<char[]> buffer_;
    bool input_ended_ = false;
    bool byte_order_mark_passed_ = false;  // or looked for and not found
    NumberScanner scanner_;
};

}  // namespace translate_points

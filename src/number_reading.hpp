// Reading one decimal number, in two stages kept apart:
//
//   1. NumberScanner: syntax only.  It walks the characters of a number and
//      fills a DecimalRecord (sign, significant digits, decimal exponent).  It
//      takes its input in pieces of any size, so a number split across two
//      input buffers, or a number of a billion digits, scans the same way as a
//      short one held whole, in constant memory.
//   2. to_float: arithmetic only.  It turns a DecimalRecord into the nearest
//      single-precision value (ties to even), exactly, however many digits.
//
// And, for the short numbers that make up nearly all real input, both at
// once: read_short_number in short_number.hpp.
//
// The number grammar: an optional sign, then digits with at most one decimal
// point before, among or after them (at least one digit in all), then, only
// if digits were seen, an optional exponent: e or E, an optional sign and at
// least one digit.  The longest run of characters that forms a number is
// taken: in "1e" and "5e+x" the number is "1" and "5".  Nothing else is a
// number: not "inf", not "nan", not hexadecimal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace translate_points {

// A decimal number as scanned: (-1)^negative * 0.d1 d2 d3 ... * 10^point.
//
// digits holds the significant digits (leading zeros dropped) up to
// kKeptDigits of them.  Any single-precision rounding decision is settled by
// the first 113 significant digits; when further digits are not all zeros,
// dropped_nonzero records that the true value lies just above the kept digits.
struct DecimalRecord {
    static constexpr std::size_t kKeptDigits = 128;

    bool negative = false;
    std::uint32_t digit_count = 0;  // number of kept digits
    bool dropped_nonzero = false;   // a nonzero digit beyond the kept ones
    std::int64_t point = 0;         // decimal point position, see above
    // '0'..'9', digit_count of them; the rest means nothing (it is left
    // uninitialized, as a number is read for every value of a long input,
    // and may hold the bytes that followed a short run of digits).
    std::array<char, kKeptDigits> digits;
};

// Scans a number from the front of a byte stream handed over in pieces.
//
//   NumberScanner scan;
//   p = scan.feed(p, end);      // repeat with further pieces while !done()
//   scan.finish();              // where the input ends before done()
//
// The scanner is a pure function of the bytes fed to it: how they are cut
// into pieces never changes the result.
class NumberScanner {
public:
    enum class Outcome {
        kNumber,    // record() holds the number; length() is its size
        kNoNumber,  // the text at the front does not start a number
    };

    // Consumes the bytes of [first, last) that may extend the number and
    // returns a pointer past the last one consumed.  It stops at the first
    // byte that cannot extend the number, which it leaves unconsumed; done()
    // is then true.  Returns last, with done() false, when every byte could
    // belong to the number: feed the next piece then, or call finish().
    const char* feed(const char* first, const char* last);

    NumberScanner() { reset(); }
    // Makes the scanner ready for the next number.  Cheaper than a fresh
    // scanner: the kept digits are not cleared.
    void reset();

    // The input has ended: whatever was in progress ends here.
    void finish();

    [[nodiscard]] bool done() const { return state_ == State::kDone || state_ == State::kFailed; }
    [[nodiscard]] Outcome outcome() const { return state_ == State::kDone ? Outcome::kNumber : Outcome::kNoNumber; }
    [[nodiscard]] const DecimalRecord& record() const { return record_; }

    // Characters that form the number.  This can be up to two fewer than were
    // consumed: an exponent mark and its sign are taken on trust, and given
    // back when no exponent digit follows them ("5e+" is the number "5").
    [[nodiscard]] std::uint64_t length() const { return consumed_ - tentative_; }

private:
    enum class State : std::uint8_t {
        kStart,         // nothing consumed yet
        kInteger,       // after the sign: digits before the point
        kFraction,      // after the point, or after digits without one
        kExponentMark,  // 'e' or 'E' after the digits (tentative)
        kExponentSign,  // past the mark's optional sign (tentative)
        kExponent,      // exponent digits
        kDone,
        kFailed,
    };

    // Takes the run of digits at p into the record; returns its end.
    const char* take_digits(const char* p, const char* last);
    const char* take_exponent_digits(const char* p, const char* last);
    void end_number();

    // All set by reset().
    State state_;
    DecimalRecord record_;
    bool seen_digit_;  // any digit, zeros included
    bool exponent_negative_;
    std::int64_t exponent_;  // saturates far beyond any float's range
    std::uint64_t consumed_;
    std::uint8_t tentative_;
};

// The single-precision value nearest to the record, ties to even.  Values
// beyond the largest finite float give an infinity of the record's sign;
// values too small to tell from zero give a zero of the record's sign.
[[nodiscard]] float to_float(const DecimalRecord& record);

}  // namespace translate_points

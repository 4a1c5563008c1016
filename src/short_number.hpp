// The fast path of number reading: a short number scanned and converted in
// one pass, a word of 8 bytes at a time, with no branch per character.
//
// A short number is an optional sign, at most 19 digits with at most one
// decimal point, and perhaps an exponent.  Its value is its digits, as an
// integer w, over (or times) a power of ten, 10^k; the fast path takes it
// where one of three shortcuts rounds that value once, correctly, as the
// general path does:
//   - up to 7 digits, or 6 around a point, as most numbers are typed
//     (w < 2^24, k <= 6): one float division (float_quotient);
//   - up to 7 digits before the point and 7 after it, as map degrees are
//     (w < 2^50, k <= 12): one double division (double_quotient), whose
//     conversion to float cannot round wrong there;
//   - up to 19 digits, or with an exponent (w < 2^53, |k| <= 22): the same
//     double division or product, unless it lands on a midpoint between two
//     floats, and any integer of up to 19 digits converted (rounded).
// read_short_number gives the same end and value as NumberScanner and
// to_float (number_reading.hpp), which remain the definition; it leaves what
// it does not take (a longer number, a far exponent, text that is no number)
// to them.
#pragma once

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "digit_words.hpp"

namespace translate_points {

// Each shortcut rounds once, in float or double arithmetic as IEEE 754
// defines it (SSE2 on x86-64, and every other target here); the x87's wider
// registers would round twice.  (Float division carried out in double
// rounds once all the same, as 53 bits are at least 2 * 24 + 2.)
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1, "float and double arithmetic must round once");

// read_short_number reads up to this many bytes from where it starts,
// whatever the number's length: the caller must have them readable.
inline constexpr std::size_t kShortNumberWindow = 64;

struct ShortNumber {
    const char* end;  // past the number; nullptr when it is no short number
    float value;      // its magnitude is below 10^19, so sums with it stay finite
};

[[nodiscard]] inline ShortNumber read_short_number(const char* first);

// The pieces of read_short_number.
namespace short_numbers {

constexpr ShortNumber kNotShort{nullptr, 0.0F};

// Passes over the sign at p, if there is one; returns whether it is '-'.
// (Without a branch: the sign of a coordinate is as good as random.)
inline bool take_sign(const char*& p) {
    const bool negative = *p == '-';
    p += static_cast<int>(*p == '-' || *p == '+');
    return negative;
}

// 10^k and -10^k side by side, all exact doubles (5^22 < 2^53), the first
// seven exact floats too (5^6 < 2^24): dividing by the latter gives the sign
// with no branch on it.
constexpr int kMaxExactPower = 22;
constexpr auto kSignedPowersOfTen = [] {
    std::array<std::array<double, 2>, kMaxExactPower + 1> powers{};
    double power = 1;
    for (auto& signed_power : powers) {
        signed_power = {power, -power};
        power *= 10;
    }
    return powers;
}();
constexpr std::size_t kMaxExactFloatPower = 6;
constexpr auto kSignedFloatPowersOfTen = [] {
    std::array<std::array<float, 2>, kMaxExactFloatPower + 1> powers{};
    for (std::size_t k = 0; k < powers.size(); ++k) {
        powers[k] = {static_cast<float>(kSignedPowersOfTen[k][0]), static_cast<float>(kSignedPowersOfTen[k][1])};
    }
    return powers;
}();

// w / 10^k, or -w / 10^k where negative, for w < 2^24 and k <= 6: both are
// exact floats, so their quotient in float rounds once, correctly.
inline float float_quotient(std::uint64_t w, std::size_t k, bool negative) {
    return static_cast<float>(static_cast<std::int32_t>(w)) / kSignedFloatPowersOfTen[k][negative];
}

// w / 10^places (times 10^-places where places < 0), or its negative, for
// w < 2^53 and |places| <= 22: both are exact doubles, so the quotient or
// product rounds once, to the double nearest to the exact value.
//
// Converted to float, it rounds again, which errs only where the double is
// a midpoint M between two floats and the exact value x is not.  For
// w < 2^50 and 0 <= places <= 12 that cannot be: x - M is a fraction whose
// numerator is a nonzero integer and whose denominator is at most 10^places
// (or 5^places), so |x - M| is more than 2^(e-29), half a double's unit at
// M = h 2^e (2^24 < h < 2^25).  (The exhaustive tests check all numbers of
// up to 8 digits, and the 9 digits of every float.)
inline double double_quotient(std::uint64_t w, int places, bool negative) {
    const auto exact = static_cast<double>(static_cast<std::int64_t>(w));
    if (places < 0) return exact * kSignedPowersOfTen[static_cast<std::size_t>(-places)][negative];
    return exact / kSignedPowersOfTen[static_cast<std::size_t>(places)][negative];
}

// w / 10^places rounded once to float, negative where asked, with end; or
// no short number.  Beyond w < 2^50 and places <= 12, double_quotient's
// double may be a midpoint, whose side the general path decides; values of
// 10^19 and more are left to it too, as a short number stays below 10^19.
// An integer (places 0) is converted as it is (short_number.cpp).
[[nodiscard]] ShortNumber rounded(const char* end, std::uint64_t w, int places, bool negative);

// read_short_number for a number whose digits are read, w with
// fraction_digits of them after the point, when mark points at an exponent
// mark ('e' or 'E') after them (short_number.cpp).
[[nodiscard]] ShortNumber read_exponent(const char* mark, std::uint64_t w, std::size_t fraction_digits, bool negative);

// The end of every short number, at p after its digits w, fraction_digits
// of them after the point: an exponent where its mark follows, or else
// value, the number as the caller rounded it by the shortcut its shape
// allows.
inline ShortNumber read_tail(const char* p, std::uint64_t w, std::size_t fraction_digits, bool negative,
                             ShortNumber value) {
    if ((*p | 0x20) == 'e') return read_exponent(p, w, fraction_digits, negative);
    return value;
}

// read_short_number for the numbers that do not fit its first words: up to
// 19 digits in runs of any length (short_number.cpp).
[[nodiscard]] ShortNumber read_digit_runs(const char* first);

}  // namespace short_numbers

inline ShortNumber read_short_number(const char* first) {
    using namespace digit_words;
    using namespace short_numbers;
    const char* p = first;
    const bool negative = take_sign(p);

    // Most numbers fit in the word after the sign with the byte that ends
    // them: up to 7 digits without a point, or up to 6 around one (float
    // quotients).  A fraction that runs past that word (map degrees with 7
    // decimals) is read from a word of its own; every other number is left
    // to read_digit_runs.
    const std::uint64_t values = load_digit_values(p);
    const std::uint64_t stops = non_digits(values);
    if (stops == 0) return read_digit_runs(first);
    const auto integer_digits = static_cast<unsigned>(std::countr_zero(stops)) / 8;

    if (p[integer_digits] != '.') {
        if (integer_digits == 0) return kNotShort;  // no digit, no number
        const std::uint64_t w = leading_digits(values, integer_digits);
        p += integer_digits;
        return read_tail(p, w, 0, negative, {p, float_quotient(w, 0, negative)});
    }
    const std::uint64_t after_point = stops & (stops - 1);  // the point's stop cleared
    if (after_point != 0) {
        // The next stop ends the number, at byte digits + 1 (digits counting
        // those on both sides of the point), so at bit 8 digits + 15.
        const auto end_stop = static_cast<unsigned>(std::countr_zero(after_point));
        if (end_stop == 15) return kNotShort;  // a point alone
        const unsigned fraction_digits = end_stop / 8 - 1 - integer_digits;
        // For the value, the point is squeezed out (the bytes after it move
        // down one place), and the digits moved to the top of the word, as
        // leading_digits does, with one shift (of 16 to 56 bits, for 1 to 6
        // digits).
        const std::uint64_t below_point = (std::uint64_t{1} << (8 * integer_digits)) - 1;
        const std::uint64_t squeezed = (values & below_point) | ((values >> 8) & ~below_point);
        const std::uint64_t w = eight_digits(squeezed << (79 - end_stop));
        p += end_stop / 8;
        return read_tail(p, w, fraction_digits, negative, {p, float_quotient(w, fraction_digits, negative)});
    }
    // The fraction runs past the word: it is read from its own, up to 7
    // digits, and the integer part from the first.  At most 14 digits.
    const std::uint64_t fraction = load_digit_values(p + integer_digits + 1);
    const auto fraction_digits = static_cast<std::size_t>(first_stop(fraction));
    if (fraction_digits == 8) return read_digit_runs(first);
    const std::uint64_t w = leading_digits(values, integer_digits) * kIntegerPowersOfTen[fraction_digits] +
                            leading_digits(fraction, fraction_digits);
    p += integer_digits + 1 + fraction_digits;
    const auto value = static_cast<float>(double_quotient(w, static_cast<int>(fraction_digits), negative));
    return read_tail(p, w, fraction_digits, negative, {p, value});
}

}  // namespace translate_points

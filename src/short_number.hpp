// The fast path of number reading: a short number scanned and converted in
// one pass, a word of 8 bytes at a time, with no branch per character.
//
// A short number is an optional sign and at most 19 digits with at most one
// decimal point, and an exponent only where the value is then still one
// exact double division or multiplication away (2.5e-3, -1.90e3).
// read_short_number gives the same end and value as scan_number and
// to_float (number_reading.hpp), which remain the definition; it leaves what
// it does not take (a longer number, a far exponent, text that is no number)
// to them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digit_words.hpp"

namespace translate_points {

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

// 10^k and -10^k side by side, all exact doubles: dividing by the latter
// gives the sign with no branch on it.
constexpr double kSignedPowersOfTen[16][2] = {
    {1e0, -1e0}, {1e1, -1e1}, {1e2, -1e2},   {1e3, -1e3},   {1e4, -1e4},   {1e5, -1e5},   {1e6, -1e6},   {1e7, -1e7},
    {1e8, -1e8}, {1e9, -1e9}, {1e10, -1e10}, {1e11, -1e11}, {1e12, -1e12}, {1e13, -1e13}, {1e14, -1e14}, {1e15, -1e15}};
constexpr int kMaxQuotientDigits = 12;

// w / 10^k, or -w / 10^k where negative, rounded once to float, for
// w < 2^50 and k <= 12.  (Rounding to nearest is the same on either side
// of zero, so take the positive quotient below; a zero w gives a zero of
// the sign asked for.)
//
// w and 10^k are exact doubles: the division rounds once, to double, and
// the conversion to float rounds again.  The second rounding errs only where
// the first lands on a midpoint M between two floats that the exact
// quotient x is not.  M = h 2^e with h odd, 2^24 < h < 2^25, so half a
// double ulp at M is 2^(e-29), and x - M = (w - h 2^(e+k) 5^k) / 10^k:
//  - where e + k >= 0 the numerator is a nonzero integer, so |x - M| >=
//    10^-k; and an x that near M > 2^(e+24) exceeds 2^(e+23), so
//    2^(e+23) < 2^50 / 10^k: 10^-k > 2^(e-27);
//  - where e + k < 0, x - M = (w 2^-(e+k) - h 5^k) 2^e / 5^k with a nonzero
//    integer numerator, so |x - M| >= 2^e / 5^k, and 5^k <= 5^12 < 2^29
//    gives more than 2^(e-29).
// Either way x lies further from M than half a double ulp, so the double is
// no midpoint, and the float is the one nearest to x.  (The exhaustive
// tests check it on every number of up to 8 digits, on the 9 digits of
// every float, and on random short numbers of every shape.)
inline float short_quotient(std::uint64_t w, int k, bool negative) {
    return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(w)) / kSignedPowersOfTen[k][negative]);
}

// read_short_number for the numbers that do not fit its first words: up to
// 19 digits in runs of any length (short_number.cpp).
[[nodiscard]] ShortNumber read_digit_runs(const char* first);

// read_short_number for a number whose digits are read, significand with
// fraction_digits of them after the point, when mark points at an exponent
// mark ('e' or 'E') after them (short_number.cpp).
[[nodiscard]] ShortNumber read_exponent(const char* mark, std::uint64_t significand, int fraction_digits,
                                        bool negative);

}  // namespace short_numbers

inline ShortNumber read_short_number(const char* first) {
    using namespace digit_words;
    using namespace short_numbers;
    const char* p = first;
    const bool negative = take_sign(p);

    // Most numbers fit in the word after the sign with the byte that ends
    // them: up to 7 digits without a point, or up to 6 around one.  A
    // fraction that runs past that word (map degrees with 7 decimals) goes
    // on in the next; every other number is left to read_digit_runs.
    const std::uint64_t values = load_digit_values(p);
    const std::uint64_t stops = non_digits(values);
    if (stops == 0) return read_digit_runs(first);
    const int integer_digits = std::countr_zero(stops) / 8;

    std::uint64_t significand = 0;
    int fraction_digits = 0;
    if (p[integer_digits] == '.') {
        // The next stop after the point's own ends the number, at byte
        // digits + 1 of the word (digits counting those on both sides of
        // the point); where the fraction runs past the word there is none,
        // and digits is 7.  For the value, the point is squeezed out: the
        // bytes after it move down one place.
        const int digits = std::countr_zero(stops & (stops - 1)) / 8 - 1;
        const std::uint64_t below_point = (std::uint64_t{1} << (8 * integer_digits)) - 1;
        const std::uint64_t squeezed = (values & below_point) | ((values >> 8) & ~below_point);
        if (digits < 7) {
            fraction_digits = digits - integer_digits;
            significand = leading_digits(squeezed, digits);
        } else {
            // The fraction goes on into the next word: at most 14 digits in
            // all.
            const std::uint64_t more = load_digit_values(p + 8);
            const int more_digits = first_stop(more);
            if (more_digits == 8) return read_digit_runs(first);
            significand =
                leading_digits(squeezed, 7) * kIntegerPowersOfTen[more_digits] + leading_digits(more, more_digits);
            fraction_digits = 7 - integer_digits + more_digits;
            // Too many decimals to divide by, unless an exponent follows:
            // read_digit_runs sees to both.
            if (fraction_digits > kMaxQuotientDigits) return read_digit_runs(first);
        }
        p += 1;
    } else {
        significand = leading_digits(values, integer_digits);
    }
    p += integer_digits + fraction_digits;
    if (integer_digits + fraction_digits == 0) return kNotShort;  // no digit, no number
    if ((*p | 0x20) == 'e') return read_exponent(p, significand, fraction_digits, negative);

    // Below 10^14: an exact float if it is an integer below 10^7, and a
    // short quotient otherwise.
    return {p, short_quotient(significand, fraction_digits, negative)};
}

}  // namespace translate_points

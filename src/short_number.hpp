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

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace translate_points {

// read_short_number reads up to this many bytes from where it starts,
// whatever the number's length: the caller must have them readable.
inline constexpr std::size_t kShortNumberWindow = 64;

struct ShortNumber {
    const char* end;  // past the number; nullptr when it is no short number
    float value;      // its magnitude is below 10^19, so sums with it stay finite
};

[[nodiscard]] inline ShortNumber read_short_number(const char* first);

// The word-at-a-time pieces.
namespace short_numbers {

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kZeros = std::uint64_t{'0'} * kEveryByte;
constexpr ShortNumber kNotShort{nullptr, 0.0F};

// Eight bytes as one word, the first byte lowest, on a machine of either
// byte order.
inline std::uint64_t load_word(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) swapped |= ((word >> (8 * i)) & 0xff) << (56 - 8 * i);
        word = swapped;
    }
    return word;
}

// values is a word of bytes less '0' (by exclusive or); returns the high bit
// of each byte that held no digit, that is, whose value is not below 10.
// Adding 0x76 sets the high bit of a byte below 0x80 exactly when it is 10
// or more, with no carry out of it (0x7f + 0x76 is below 0x100); a byte of
// 0x80 or more (no ASCII character) has its high bit set already, but its
// carry may mark the byte above it too.  So every byte that held no digit is
// marked, and a digit only above a byte that is no ASCII character: the
// first stop, and the first after an ASCII stop (the point), are exact, and
// they are all that is asked of it.
constexpr std::uint64_t non_digits(std::uint64_t values) {
    return ((values + (0x76 * kEveryByte)) | values) & (0x80 * kEveryByte);
}

// Passes over the sign at p, if there is one; returns whether it is '-'.
// (Without a branch: the sign of a coordinate is as good as random.)
inline bool take_sign(const char*& p) {
    const bool negative = *p == '-';
    p += static_cast<int>(*p == '-' || *p == '+');
    return negative;
}

// The index of the first byte that holds no digit, 8 where all do.
inline int first_stop(std::uint64_t values) { return std::countr_zero(non_digits(values)) / 8; }

// The number that eight digit values (0 to 9, one a byte, the first byte
// the first digit) spell: pairs of digits first, then pairs of pairs.
constexpr std::uint64_t eight_digits(std::uint64_t values) {
    values = values * 10 + (values >> 8);  // byte 2i: the pair 10 d(2i) + d(2i+1)
    constexpr std::uint64_t kPairs = 0x000000ff000000ff;
    return (((values & kPairs) * (100 + (1'000'000ULL << 32))) +
            (((values >> 16) & kPairs) * (1 + (10'000ULL << 32)))) >>
           32;
}

// The first n < 8 digit values of values as a number: they become the last
// n bytes of a word of eight digits whose first 8 - n are zeros.  (Two
// shifts, as one of 64 bits would be undefined for n = 0.)
constexpr std::uint64_t leading_digits(std::uint64_t values, int n) {
    return eight_digits(values << (63 - 8 * n) << 1);
}

constexpr std::uint64_t kPowersOfTenInt[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000};
// 10^k and -10^k side by side, all exact doubles: dividing by the latter
// gives the sign with no branch on it (the sign of a coordinate in a file is
// as good as random).
constexpr double kPowersOfTen[16][2] = {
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
    return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(w)) / kPowersOfTen[k][negative]);
}

// read_short_number for the rest: 8 digits or more before the point, or
// more than 14 in all.
[[nodiscard]] ShortNumber read_beyond_a_word(const char* first);

// read_short_number for a number whose digits are read, significand with
// fraction_digits of them after the point, when mark points at an exponent
// mark ('e' or 'E') after them.
[[nodiscard]] ShortNumber read_exponent(const char* mark, std::uint64_t significand, int fraction_digits,
                                        bool negative);

}  // namespace short_numbers

inline ShortNumber read_short_number(const char* first) {
    using namespace short_numbers;
    const char* p = first;
    const bool negative = take_sign(p);

    // Most numbers, digits and point, fit in the word after the sign, with
    // the byte that ends them: fewer than 8 digits in all, or a fraction
    // that goes on into one more word.
    const std::uint64_t values = load_word(p) ^ kZeros;
    const std::uint64_t stops = non_digits(values);
    if (stops == 0) return read_beyond_a_word(first);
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
            // The fraction goes on into the next word (map degrees with 7
            // decimals, say): at most 14 digits in all.
            const std::uint64_t more = load_word(p + 8) ^ kZeros;
            const int more_digits = first_stop(more);
            if (more_digits == 8) return read_beyond_a_word(first);
            significand =
                leading_digits(squeezed, 7) * kPowersOfTenInt[more_digits] + leading_digits(more, more_digits);
            fraction_digits = 7 - integer_digits + more_digits;
            if (fraction_digits > kMaxQuotientDigits) return read_beyond_a_word(first);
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

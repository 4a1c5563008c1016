// The out-of-line parts of the fast path of number reading: digit runs of
// any length, and exponents.
#include "short_number.hpp"

#include <bit>
#include <cassert>
#include <cmath>

namespace translate_points::short_numbers {
namespace {

using digit_words::eight_digits;
using digit_words::first_stop;
using digit_words::kIntegerPowersOfTen;
using digit_words::leading_digits;
using digit_words::load_digit_values;

constexpr int kMaxShortDigits = 19;  // 10^19 - 1 fits in 64 bits

// The run of digits at p appended to significand, a word at a time, and
// its length; a length above limit means the run is too long, and the
// significand is of no use then.  Reads at most limit + 8 bytes.
struct DigitRun {
    int length;
    std::uint64_t significand;
};

inline DigitRun take_digit_run(const char* p, int limit, std::uint64_t significand) {
    int count = 0;
    for (;;) {
        const std::uint64_t values = load_digit_values(p + count);
        const int n = first_stop(values);
        if (n < 8) {
            return {count + n,
                    significand * kIntegerPowersOfTen[n] + leading_digits(values, static_cast<std::size_t>(n))};
        }
        significand = significand * 100'000'000 + eight_digits(values);
        count += 8;
        if (count > limit) return {count, significand};
    }
}

// significand / 10^places (places may be negative) rounded once to float,
// negative where asked, or no short number.
//
// For w < 2^53 and |places| <= 22, w and 10^|places| are exact doubles, so
// the quotient or product rounds once, to the double d nearest to the exact
// value x.  Every midpoint between two floats is a double too, so rounding
// to double can bring x onto a midpoint but not across one: where d is no
// midpoint, d and x lie between the same two midpoints, and the float
// nearest to d is the one nearest to x.  Where d is a midpoint, x may lie
// on either side of it, and the general path decides.  (A nonzero x is at
// least 10^-22, so both d and the float lie far above the subnormal range,
// where a float has its 24 bits and its midpoints are those tested below.)
// Values of 10^19 and more are left to the general path too, as a short
// number stays below 10^19: d < 10^19 gives a float below it, as 10^19 lies
// beyond the midpoint above the float below it.
ShortNumber checked_quotient(const char* end, std::uint64_t significand, int places, bool negative) {
    const int scale = places < 0 ? -places : places;
    if (significand >= (std::uint64_t{1} << 53) || scale > kMaxExactPower) return kNotShort;
    const auto w = static_cast<double>(static_cast<std::int64_t>(significand));
    const double power = kSignedPowersOfTen[static_cast<std::size_t>(scale)][negative];
    const double d = places >= 0 ? w / power : w * power;
    // A double's 52 bits of fraction hold a float's 23 and 29 more; a
    // midpoint has those 29 bits at 1 followed by 28 zeros.
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const std::uint64_t below_float = bits & ((std::uint64_t{1} << 29) - 1);
    if (below_float == std::uint64_t{1} << 28 || std::fabs(d) >= 1e19) return kNotShort;
    return {end, static_cast<float>(d)};
}

}  // namespace

ShortNumber read_digit_runs(const char* first) {
    const char* p = first;
    const bool negative = take_sign(p);

    // The sign, 19 digits and the point take 21 bytes; each run is read up
    // to 8 bytes past its limit, and an exponent takes its mark, its sign
    // and one word (read_exponent): under 40 bytes, within
    // kShortNumberWindow.
    const DigitRun integer_part = take_digit_run(p, kMaxShortDigits, 0);
    const int integer_digits = integer_part.length;
    if (integer_digits > kMaxShortDigits) return kNotShort;
    std::uint64_t significand = integer_part.significand;
    p += integer_digits;
    int fraction_digits = 0;
    if (*p == '.') {
        ++p;
        const DigitRun fraction = take_digit_run(p, kMaxShortDigits - integer_digits, significand);
        fraction_digits = fraction.length;
        significand = fraction.significand;
        p += fraction_digits;
    }
    // Eight digits at least, before the point or after it: the first word
    // held no stop, or the fraction went on past its own.
    const int digits = integer_digits + fraction_digits;
    assert(digits >= 8);
    if (digits > kMaxShortDigits) return kNotShort;
    if ((*p | 0x20) == 'e') return read_exponent(p, significand, static_cast<std::size_t>(fraction_digits), negative);

    if (fraction_digits == 0) {
        // An integer: its conversion rounds once.
        const auto magnitude = static_cast<float>(significand);
        return {p, negative ? -magnitude : magnitude};
    }
    return checked_quotient(p, significand, fraction_digits, negative);
}

ShortNumber read_exponent(const char* mark, std::uint64_t significand, std::size_t fraction_digits, bool negative) {
    const char* p = mark + 1;
    const bool exponent_negative = take_sign(p);
    const std::uint64_t values = load_digit_values(p);
    const int exponent_digits = first_stop(values);
    // With no digit after it, the mark is no part of the number; and an
    // exponent of 8 digits or more is far out of range, or padded with zeros.
    if (exponent_digits == 0 || exponent_digits == 8) return kNotShort;
    p += exponent_digits;
    const auto exponent = static_cast<int>(leading_digits(values, static_cast<std::size_t>(exponent_digits)));
    // The value is significand / 10^places.
    const int fraction = static_cast<int>(fraction_digits);
    const int places = exponent_negative ? fraction + exponent : fraction - exponent;
    return checked_quotient(p, significand, places, negative);
}

}  // namespace translate_points::short_numbers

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

}  // namespace

// An integer converts to float in one rounding, whatever its size (and,
// below 10^19, stays below it).  A midpoint has the 29 bits of a double's
// fraction below a float's 23 at 1 followed by 28 zeros.
ShortNumber rounded(const char* end, std::uint64_t w, int places, bool negative) {
    if (places == 0) {
        const auto magnitude = static_cast<float>(w);
        return {end, negative ? -magnitude : magnitude};
    }
    if (w >= (std::uint64_t{1} << 53) || places < -kMaxExactPower || places > kMaxExactPower) return kNotShort;
    const double d = double_quotient(w, places, negative);
    const auto bits = std::bit_cast<std::uint64_t>(d);
    if ((bits & ((std::uint64_t{1} << 29) - 1)) == std::uint64_t{1} << 28 || std::fabs(d) >= 1e19) return kNotShort;
    return {end, static_cast<float>(d)};
}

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
    return read_tail(p, significand, static_cast<std::size_t>(fraction_digits), negative,
                     rounded(p, significand, fraction_digits, negative));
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
    const int fraction = static_cast<int>(fraction_digits);
    return rounded(p, significand, exponent_negative ? fraction + exponent : fraction - exponent, negative);
}

}  // namespace translate_points::short_numbers

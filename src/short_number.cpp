// The out-of-line parts of the fast path of number reading: digit runs of
// any length, and exponents.
#include "short_number.hpp"

#include <array>

namespace translate_points::short_numbers {
namespace {

using digit_words::eight_digits;
using digit_words::first_stop;
using digit_words::kIntegerPowersOfTen;
using digit_words::leading_digits;
using digit_words::load_digit_values;

constexpr int kMaxShortDigits = 19;  // 10^19 - 1 fits in 64 bits

// Appends the run of digits at p to significand, a word at a time, and
// returns its length; a length above limit means the run is too long, and
// significand is of no use then.  Reads at most limit + 8 bytes.
int take_digit_run(const char* p, int limit, std::uint64_t& significand) {
    int count = 0;
    for (;;) {
        const std::uint64_t values = load_digit_values(p + count);
        const int n = first_stop(values);
        if (n < 8) {
            significand = significand * kIntegerPowersOfTen[n] + leading_digits(values, n);
            return count + n;
        }
        significand = significand * 100'000'000 + eight_digits(values);
        count += 8;
        if (count > limit) return count;
    }
}

// For every k up to 15, the largest w whose product w 10^k is at most 2^53,
// so that the product is an exact double.
constexpr auto kMaxExactFactors = [] {
    std::array<std::uint64_t, 16> limits{};
    for (std::size_t k = 0; k < limits.size(); ++k) {
        std::uint64_t power = 1;
        for (std::size_t i = 0; i < k; ++i) power *= 10;
        limits[k] = (std::uint64_t{1} << 53) / power;
    }
    return limits;
}();

}  // namespace

ShortNumber read_digit_runs(const char* first) {
    const char* p = first;
    const bool negative = take_sign(p);

    // The sign, 19 digits and the point take 21 bytes; each run is read up
    // to 8 bytes past its limit, and an exponent takes its mark, its sign
    // and one word (read_exponent): under 40 bytes, within
    // kShortNumberWindow.
    std::uint64_t significand = 0;
    const int integer_digits = take_digit_run(p, kMaxShortDigits, significand);
    if (integer_digits > kMaxShortDigits) return kNotShort;
    p += integer_digits;
    int fraction_digits = 0;
    if (*p == '.') {
        ++p;
        fraction_digits = take_digit_run(p, kMaxShortDigits - integer_digits, significand);
        p += fraction_digits;
    }
    const int digits = integer_digits + fraction_digits;
    if (digits == 0 || digits > kMaxShortDigits) return kNotShort;
    if ((*p | 0x20) == 'e') return read_exponent(p, significand, fraction_digits, negative);

    if (fraction_digits == 0) {
        // An integer: its conversion rounds once.
        const auto magnitude = static_cast<float>(significand);
        return {p, negative ? -magnitude : magnitude};
    }
    if (significand < (std::uint64_t{1} << 50) && fraction_digits <= kMaxQuotientDigits) {
        return {p, short_quotient(significand, fraction_digits, negative)};
    }
    return kNotShort;
}

ShortNumber read_exponent(const char* mark, std::uint64_t significand, int fraction_digits, bool negative) {
    const char* p = mark + 1;
    const bool exponent_negative = take_sign(p);
    const std::uint64_t values = load_digit_values(p);
    const int exponent_digits = first_stop(values);
    // With no digit after it, the mark is no part of the number; and an
    // exponent of 8 digits or more is far out of range, or padded with zeros.
    if (exponent_digits == 0 || exponent_digits == 8) return kNotShort;
    p += exponent_digits;
    const auto exponent = static_cast<int>(leading_digits(values, exponent_digits));
    // The value is significand / 10^places.
    const int places = exponent_negative ? fraction_digits + exponent : fraction_digits - exponent;
    if (places >= 0) {
        if (places > kMaxQuotientDigits || significand >= (std::uint64_t{1} << 50)) return kNotShort;
        return {p, short_quotient(significand, places, negative)};
    }
    // significand 10^-places is exact, so only its conversion to float
    // rounds; and it is at most 2^53.
    const int scale = -places;
    if (static_cast<std::size_t>(scale) >= kMaxExactFactors.size() || significand > kMaxExactFactors[scale]) {
        return kNotShort;
    }
    return {p, static_cast<float>(static_cast<double>(static_cast<std::int64_t>(significand)) *
                                  kSignedPowersOfTen[scale][negative])};
}

}  // namespace translate_points::short_numbers

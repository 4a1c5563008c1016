// Printing a single-precision value the way printf("%f") prints it once the
// value is widened to double: fixed-point notation with exactly six digits
// after the decimal point, from the exact binary value rounded to six
// decimals with ties to even, a leading '-' whenever the sign bit is set
// ("-0.000000" included), no '+', no padding and never an exponent.
//
// The common cases, values that print with an integer part below a million,
// are written here, inline, where the dialogue prints; the rest in
// number_format.cpp.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace translate_points {

// The longest text format_fixed6 writes: a sign, the 39 integer digits of
// the largest float, the point and six decimals.
inline constexpr std::size_t kMaxFixed6Length = 1 + 39 + 1 + 6;

// Writes value, which must be finite, at out and returns a pointer past the
// last character written.  out must have room for kMaxFixed6Length bytes;
// bytes beyond the text, within that room, may be overwritten.
inline char* format_fixed6(float value, char* out);

// The pieces of format_fixed6.
namespace fixed6 {

// For every n below 1000, its digits as the bytes of a word, first digit
// lowest: digits without leading zeros, three_digits with them; and how
// many digits it takes without leading zeros.  For the six decimals,
// the point and the first three, and the last three, each already where
// they go in the word of seven bytes that holds them all.
struct DigitTables {
    std::array<std::uint32_t, 1000> digits;
    std::array<std::uint32_t, 1000> three_digits;
    std::array<std::uint8_t, 1000> digit_count;
    std::array<std::uint32_t, 1000> point_and_first_decimals;
    std::array<std::uint64_t, 1000> last_decimals;
};

inline constexpr DigitTables kDigits = [] {
    DigitTables tables{};
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const std::uint32_t hundreds = '0' + n / 100;
        const std::uint32_t tens = '0' + n / 10 % 10;
        const std::uint32_t ones = '0' + n % 10;
        tables.three_digits[n] = hundreds | tens << 8 | ones << 16;
        tables.digit_count[n] = n >= 100 ? 3 : n >= 10 ? 2 : 1;
        tables.digits[n] = tables.three_digits[n] >> (8 * (3 - tables.digit_count[n]));
        tables.point_and_first_decimals[n] = '.' | tables.three_digits[n] << 8;
        tables.last_decimals[n] = std::uint64_t{tables.three_digits[n]} << 32;
    }
    return tables;
}();

// Stores the low size bytes of word at out, first byte lowest, on a machine
// of either byte order; writes sizeof word bytes.
template <typename Word>
void store(Word word, char* out) {
    if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < sizeof word; ++i) out[i] = static_cast<char>(word >> (8 * i));
    } else {
        std::memcpy(out, &word, sizeof word);
    }
}

// scaled, below 2^52, rounded to an integer in the current rounding mode:
// the default, to nearest with ties to even, as nothing here changes it.
inline std::uint64_t round_micro(double scaled) { return static_cast<std::uint64_t>(std::llrint(scaled)); }

// The point and the six decimals of millionths (below 10^6), as one word.
inline char* write_six_decimals(std::uint32_t millionths, char* out) {
    const std::uint32_t thousandths = millionths / 1000;
    store(std::uint64_t{kDigits.point_and_first_decimals[thousandths]} |
              kDigits.last_decimals[millionths - thousandths * 1000],
          out);
    return out + 7;
}

// format_fixed6 for the rest: a magnitude of a million and more.
[[nodiscard]] char* write_large(float magnitude, char* out);

}  // namespace fixed6

inline char* format_fixed6(float value, char* out) {
    using namespace fixed6;
    *out = '-';
    out += std::bit_cast<std::uint32_t>(value) >> 31;  // the sign bit
    const float magnitude = std::fabs(value);

    // A float's 24-bit significand times 10^6 = 15625 * 2^6 needs at most
    // 38 bits, so this product is exact, and rounding it to an integer in
    // the default mode (ties to even) gives the six decimals printf gives.
    // Below 1000 a value prints with an integer part of at most 3 digits:
    // the float below 1000 is 1000 - 2^-14, which rounds to 999.999939.
    if (magnitude < 1000.0F) {
        const auto micro = static_cast<std::uint32_t>(round_micro(static_cast<double>(magnitude) * 1e6));
        const std::uint32_t units = micro / 1'000'000;
        store(kDigits.digits[units], out);
        out += kDigits.digit_count[units];
        return write_six_decimals(micro - units * 1'000'000, out);
    }
    // In the same way the float below a million prints as 999999.937500:
    // 4 to 6 digits (pixels, metres), in two groups of three.
    if (magnitude < 1e6F) {
        const std::uint64_t micro = round_micro(static_cast<double>(magnitude) * 1e6);
        const auto units = static_cast<std::uint32_t>(micro / 1'000'000);
        const std::uint32_t thousands = units / 1000;
        store(kDigits.digits[thousands], out);
        out += kDigits.digit_count[thousands];
        store(kDigits.three_digits[units - thousands * 1000], out);
        return write_six_decimals(static_cast<std::uint32_t>(micro - std::uint64_t{units} * 1'000'000), out + 3);
    }
    return write_large(magnitude, out);
}

}  // namespace translate_points

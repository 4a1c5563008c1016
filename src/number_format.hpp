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
#include <cassert>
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

// For every n below 1000, its three digits, leading zeros included, as the
// bytes of a word, first digit lowest, and the other tables derived from
// them: the digits without leading zeros and their count; and for the six
// decimals, the point and the first three, and the last three, each where
// it stands in the word of seven bytes that holds them all.  (21,000 bytes:
// bench/results.md has what the smaller tables, shifting at each use, cost.)
struct DigitTables {
    std::array<std::uint32_t, 1000> three_digits;
    std::array<std::uint32_t, 1000> digits;
    std::array<std::uint8_t, 1000> digit_count;
    std::array<std::uint32_t, 1000> point_and_first_decimals;
    std::array<std::uint64_t, 1000> last_decimals;
};

inline constexpr DigitTables kDigits = [] {
    DigitTables tables{};
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const std::uint32_t three = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
        const std::uint8_t count = n >= 100 ? 3 : n >= 10 ? 2 : 1;
        tables.three_digits[n] = three;
        tables.digits[n] = three >> (8 * (3 - count));
        tables.digit_count[n] = count;
        tables.point_and_first_decimals[n] = '.' | three << 8;
        tables.last_decimals[n] = std::uint64_t{three} << 32;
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

// n < 1000 without leading zeros, and with them; each writes 4 bytes and
// returns past its last digit.
inline char* write_up_to_three_digits(std::uint64_t n, char* out) {
    store(kDigits.digits[n], out);
    return out + kDigits.digit_count[n];
}
inline char* write_three_digits(std::uint64_t n, char* out) {
    store(kDigits.three_digits[n], out);
    return out + 3;
}

// The point and the six decimals of millionths (below 10^6), as one word;
// writes 8 bytes.
inline char* write_six_decimals(std::uint32_t millionths, char* out) {
    const std::uint32_t thousandths = millionths / 1000;
    store(std::uint64_t{kDigits.point_and_first_decimals[thousandths]} |
              kDigits.last_decimals[millionths - thousandths * 1000],
          out);
    return out + 7;
}

// A magnitude below 2^32 in millionths, rounded to an integer (in the
// default rounding mode, to nearest with ties to even, as nothing here
// changes it), split into its integer part and its six decimals.  A float's
// 24-bit significand times 10^6 = 15625 * 2^6 needs at most 38 bits, so the
// product is exact, below 2^52, and its rounding is printf's.
struct Micro {
    std::uint64_t units;
    std::uint32_t millionths;
};
inline Micro in_millionths(float magnitude) {
    const auto micro = static_cast<std::uint64_t>(std::llrint(static_cast<double>(magnitude) * 1e6));
    const std::uint64_t units = micro / 1'000'000;
    return {units, static_cast<std::uint32_t>(micro - units * 1'000'000)};
}

// format_fixed6 for the rest: a magnitude of a million and more.
[[nodiscard]] char* write_large(float magnitude, char* out);

}  // namespace fixed6

inline char* format_fixed6(float value, char* out) {
    using namespace fixed6;
    assert(std::isfinite(value));
    *out = '-';
    out += std::bit_cast<std::uint32_t>(value) >> 31;  // the sign bit
    const float magnitude = std::fabs(value);

    // Below 1000 a value prints with an integer part of at most 3 digits:
    // the float below 1000 is 1000 - 2^-14, which rounds to 999.999939.
    if (magnitude < 1000.0F) {
        const Micro micro = in_millionths(magnitude);
        return write_six_decimals(micro.millionths, write_up_to_three_digits(micro.units, out));
    }
    // In the same way the float below a million prints as 999999.937500:
    // 4 to 6 digits (pixels, metres), in two groups of three.
    if (magnitude < 1e6F) {
        const Micro micro = in_millionths(magnitude);
        const auto units = static_cast<std::uint32_t>(micro.units);
        const std::uint32_t thousands = units / 1000;
        out = write_up_to_three_digits(thousands, out);
        return write_six_decimals(micro.millionths, write_three_digits(units - thousands * 1000, out));
    }
    return write_large(magnitude, out);
}

}  // namespace translate_points

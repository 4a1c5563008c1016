#include "number_format.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace translate_points {
namespace {

// For every n below 1000, its digits as the bytes of a word, first digit
// lowest: leading_digits without leading zeros, all_digits with them; and
// how many digits it takes without them.
struct DigitTables {
    std::array<std::uint32_t, 1000> leading_digits;
    std::array<std::uint32_t, 1000> all_digits;
    std::array<std::uint8_t, 1000> length;
};

constexpr DigitTables kDigits = [] {
    DigitTables tables{};
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const std::uint32_t hundreds = '0' + n / 100;
        const std::uint32_t tens = '0' + n / 10 % 10;
        const std::uint32_t ones = '0' + n % 10;
        tables.all_digits[n] = hundreds | tens << 8 | ones << 16;
        tables.length[n] = n >= 100 ? 3 : n >= 10 ? 2 : 1;
        tables.leading_digits[n] = tables.all_digits[n] >> (8 * (3 - tables.length[n]));
    }
    return tables;
}();

// Stores the low size bytes of word at out, first byte lowest, on a machine
// of either byte order; writes up to sizeof word bytes.
template <typename Word>
void store(Word word, char* out) {
    if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < sizeof word; ++i) out[i] = static_cast<char>(word >> (8 * i));
    } else {
        std::memcpy(out, &word, sizeof word);
    }
}

// n of 1000 or more in decimal.
char* write_large_integer(std::uint64_t n, char* out) {
    // Groups of three from the right, then written from the left.
    std::uint32_t groups[7];
    int count = 0;
    while (n >= 1000) {
        groups[count++] = static_cast<std::uint32_t>(n % 1000);
        n /= 1000;
    }
    store(kDigits.leading_digits[n], out);
    out += kDigits.length[n];
    while (count > 0) {
        store(kDigits.all_digits[groups[--count]], out);
        out += 3;
    }
    return out;
}

// n in decimal, without leading zeros; writes up to 4 bytes beyond.
char* write_integer(std::uint64_t n, char* out) {
    if (n >= 1000) return write_large_integer(n, out);
    store(kDigits.leading_digits[n], out);
    return out + kDigits.length[n];
}

// The point and the six decimals of millionths (below 10^6), as one word.
char* write_six_decimals(std::uint32_t millionths, char* out) {
    const std::uint32_t thousandths = millionths / 1000;
    const std::uint64_t word = '.' | std::uint64_t{kDigits.all_digits[thousandths]} << 8 |
                               std::uint64_t{kDigits.all_digits[millionths - thousandths * 1000]} << 32;
    store(word, out);
    return out + 7;
}

}  // namespace

char* format_fixed6(float value, char* out) {
    *out = '-';
    out += std::bit_cast<std::uint32_t>(value) >> 31;  // the sign bit
    const double magnitude = std::fabs(static_cast<double>(value));

    // A float's 24-bit significand times 10^6 = 15625 * 2^6 needs at most
    // 38 bits, so this product is exact, and rounding it to an integer in
    // the default mode (ties to even) gives the six decimals printf gives.
    const double scaled = magnitude * 1e6;
    if (scaled < 0x1p52) {
        // Adding 2^52 leaves units as the last place, so the sum rounds
        // scaled to an integer, and taking 2^52 away again is exact.
        const auto micro = static_cast<std::uint64_t>(static_cast<std::int64_t>((scaled + 0x1p52) - 0x1p52));
        const std::uint64_t units = micro / 1'000'000;
        out = write_integer(units, out);
        return write_six_decimals(static_cast<std::uint32_t>(micro - units * 1'000'000), out);
    }
    // From 2^24 on every float is an integer, and below 2^64 it is printed
    // from the integer; beyond, the library's exact fixed-point conversion
    // writes its digits and ".000000".
    if (magnitude < 0x1p64) {
        out = write_integer(static_cast<std::uint64_t>(magnitude), out);
        return write_six_decimals(0, out);
    }
    return std::to_chars(out, out + kMaxFixed6Length, magnitude, std::chars_format::fixed, 6).ptr;
}

}  // namespace translate_points

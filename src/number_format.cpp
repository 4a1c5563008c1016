#include "number_format.hpp"

#include <cstring>
#include <string_view>

#if !defined(__SIZEOF_INT128__)
#include <charconv>
#endif

namespace translate_points::fixed6 {
namespace {

// n in decimal: groups of three from the right, then written from the
// left.
char* write_integer(std::uint64_t n, char* out) {
    std::uint32_t groups[7];
    int count = 0;
    while (n >= 1000) {
        groups[count++] = static_cast<std::uint32_t>(n % 1000);
        n /= 1000;
    }
    out = write_up_to_three_digits(n, out);
    while (count > 0) out = write_three_digits(groups[--count], out);
    return out;
}

#if defined(__SIZEOF_INT128__)
// GCC and Clang have 128-bit integers on every 64-bit target (__extension__:
// they are no standard type).
__extension__ typedef unsigned __int128 Uint128;  // NOLINT(modernize-use-using): the keyword needs typedef

// n, below 10^18, as 18 digits with leading zeros: six groups of three.
char* write_eighteen_digits(std::uint64_t n, char* out) {
    std::uint32_t groups[6];
    for (int i = 5; i >= 0; --i) {
        groups[i] = static_cast<std::uint32_t>(n % 1000);
        n /= 1000;
    }
    for (const std::uint32_t group : groups) out = write_three_digits(group, out);
    return out;
}

// n in decimal, for n of 2^64 and more: blocks of 18 digits split off from
// the right (at most two, as 2^128 / 10^36 is below 1000), then written from
// the left.
char* write_integer(Uint128 n, char* out) {
    constexpr std::uint64_t kBlock = 1'000'000'000'000'000'000;
    std::uint64_t blocks[2];
    int count = 0;
    while (n > ~std::uint64_t{0}) {
        const Uint128 quotient = n / kBlock;
        blocks[count++] = static_cast<std::uint64_t>(n - quotient * kBlock);
        n = quotient;
    }
    out = write_integer(static_cast<std::uint64_t>(n), out);
    while (count > 0) out = write_eighteen_digits(blocks[--count], out);
    return out;
}
#endif

}  // namespace

char* write_large(float magnitude, char* out) {
    // Below 2^32 the scaled value stays below 2^52, exact as in
    // format_fixed6.  Below 10^9 (long coordinates), the three groups of
    // the integer part are written as they are.
    if (magnitude < 1e9F) {
        const Micro micro = in_millionths(magnitude);
        const auto units = static_cast<std::uint32_t>(micro.units);
        const std::uint32_t millions = units / 1'000'000;
        const std::uint32_t below_millions = units - millions * 1'000'000;
        const std::uint32_t thousands = below_millions / 1000;
        out = write_up_to_three_digits(millions, out);
        out = write_three_digits(thousands, out);
        out = write_three_digits(below_millions - thousands * 1000, out);
        return write_six_decimals(micro.millionths, out);
    }
    if (magnitude < 0x1p32F) {
        const Micro micro = in_millionths(magnitude);
        return write_six_decimals(micro.millionths, write_integer(micro.units, out));
    }
    // From 2^24 on every float is an integer: its 24-bit significand times
    // 2^exponent, here with an exponent from 9 (2^32) to 104 (the largest
    // float), so below 2^128.
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    const std::uint64_t significand = (bits & 0x7fffff) | 0x800000;
    const int exponent = static_cast<int>(bits >> 23) - 127 - 23;
    if (exponent <= 64 - 24) {
        out = write_integer(significand << exponent, out);
    } else {
#if defined(__SIZEOF_INT128__)
        out = write_integer(static_cast<Uint128>(significand) << exponent, out);
#else
        // Without 128-bit integers (MSVC, 32-bit targets), the library's
        // exact fixed-point conversion writes the digits.
        out = std::to_chars(out, out + 39, static_cast<double>(magnitude), std::chars_format::fixed, 0).ptr;
#endif
    }
    // The point and six zeros: seven bytes, as the largest float's text ends
    // at the end of the room.
    constexpr std::string_view kNoDecimals = ".000000";
    std::memcpy(out, kNoDecimals.data(), kNoDecimals.size());
    return out + kNoDecimals.size();
}

}  // namespace translate_points::fixed6

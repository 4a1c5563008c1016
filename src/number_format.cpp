#include "number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace translate_points {
namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void write_pair(char* out, std::uint32_t pair) { std::memcpy(out, kDigitPairs + std::size_t{2} * pair, 2); }

}  // namespace

char* format_fixed6(float value, char* out) {
    if (std::signbit(value)) *out++ = '-';
    const double magnitude = std::fabs(static_cast<double>(value));

    // A float's 24-bit significand times 10^6 = 15625 * 2^6 needs at most
    // 38 bits, so this product is exact, and rounding it to an integer in
    // the default mode (ties to even) gives the six decimals printf gives.
    const double scaled = magnitude * 1e6;
    if (scaled < 0x1p63) {
        const auto micro = static_cast<std::uint64_t>(std::nearbyint(scaled));
        out = std::to_chars(out, out + 20, micro / 1'000'000).ptr;
        auto fraction = static_cast<std::uint32_t>(micro % 1'000'000);
        out[0] = '.';
        write_pair(out + 5, fraction % 100);
        fraction /= 100;
        write_pair(out + 3, fraction % 100);
        write_pair(out + 1, fraction / 100);
        return out + 7;
    }
    // Beyond 2^63 / 10^6 every float is an integer: the library's exact
    // fixed-point conversion writes its digits and ".000000".
    return std::to_chars(out, out + kMaxFixed6Length, magnitude, std::chars_format::fixed, 6).ptr;
}

}  // namespace translate_points

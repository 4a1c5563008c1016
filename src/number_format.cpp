#include "number_format.hpp"

#include <charconv>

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
    store(kDigits.leading_digits[n], out);
    out += kDigits.length[n];
    while (count > 0) {
        store(kDigits.all_digits[groups[--count]], out);
        out += 3;
    }
    return out;
}

}  // namespace

char* write_large(double magnitude, char* out) {
    const double scaled = magnitude * 1e6;  // exact, as in format_fixed6
    if (scaled < 999'999'999'999.5) {
        // An integer part of 4 to 6 digits (pixels, metres): its two groups
        // of three as one word.
        const std::uint64_t micro = round_micro(scaled);
        const auto units = static_cast<std::uint32_t>(micro / 1'000'000);
        const std::uint32_t thousands = units / 1000;
        const std::uint32_t length = kDigits.length[thousands];
        store(std::uint64_t{kDigits.leading_digits[thousands]} |
                  std::uint64_t{kDigits.all_digits[units - thousands * 1000]} << (8 * length),
              out);
        return write_six_decimals(static_cast<std::uint32_t>(micro - std::uint64_t{units} * 1'000'000),
                                  out + length + 3);
    }
    if (scaled < 0x1p52) {
        const std::uint64_t micro = round_micro(scaled);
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

}  // namespace translate_points::fixed6

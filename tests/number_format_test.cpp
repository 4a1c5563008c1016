#include "number_format.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>

#include "printf_reference.hpp"

namespace translate_points {
namespace {

std::string formatted(float value) {
    char text[kMaxFixed6Length];
    return {text, format_fixed6(value, text)};
}

TEST(NumberFormat, PrintsLikePrintf) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0F, "0.000000"},
        {-0.0F, "-0.000000"},
        {-1e-9F, "-0.000000"},
        {11.0F, "11.000000"},
        {22.2F, "22.200001"},
        {20.0F + 2.2F, "22.200001"},
        {0.1F, "0.100000"},
        {-0.1F, "-0.100000"},
        {-50.0F, "-50.000000"},
        {0.0078125F, "0.007812"},  // a tie, to even
        {0.0234375F, "0.023438"},  // a tie, to even
        {5e-7F, "0.000000"},       // just below half a millionth
        // At the edges of each way of writing the integer part: below a
        // thousand, a million, 10^9, 2^32, 2^64 and beyond.
        {999.99994F, "999.999939"},
        {1000.0F, "1000.000000"},
        {999999.9375F, "999999.937500"},
        {1e6F, "1000000.000000"},
        {-123456.789F, "-123456.789062"},
        {999999936.0F, "999999936.000000"},
        {1e9F, "1000000000.000000"},
        {0x1p32F, "4294967296.000000"},
        {16777216.0F, "16777216.000000"},
        {0x1.fffffep63F, "18446742974197923840.000000"},
        {0x1p64F, "18446744073709551616.000000"},
        {1e20F, "100000002004087734272.000000"},
        {0x1p100F, "1267650600228229401496703205376.000000"},
        {FLT_MAX, "340282346638528859811704183484516925440.000000"},
        {-FLT_MAX, "-340282346638528859811704183484516925440.000000"},
        {0x1p-149F, "0.000000"},
        {9.2e12F, "9200000303104.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatted(c.value), c.text);
        EXPECT_EQ(printed_by_printf(c.value), c.text) << "the table itself is off";
    }
}

TEST(NumberFormat, TiesRoundAsPrintfRoundsThemInEveryBinade) {
    // value * 10^6 ends in exactly .5 only for odd multiples of 2^-7, below
    // 2^17 (odd ones of 24 bits).  In each binade the first and last
    // thousand of them, and a thousand between.  (The exhaustive tests take
    // every float.)
    std::mt19937 random(5);
    for (int binade = 0; binade < 24; ++binade) {
        const std::uint32_t first = (1U << binade) | 1U;
        const std::uint32_t last = (2U << binade) - 1;
        std::uniform_int_distribution<std::uint32_t> between(first / 2, last / 2);
        for (int i = 0; i < 3000; ++i) {
            const std::uint32_t odd = i < 1000   ? std::min(first + 2 * static_cast<std::uint32_t>(i), last)
                                      : i < 2000 ? std::max(last - 2 * static_cast<std::uint32_t>(i - 1000), first)
                                                 : 2 * between(random) + 1;
            const float value = std::ldexp(static_cast<float>(odd), -7);
            ASSERT_EQ(formatted(value), printed_by_printf(value)) << odd << " * 2^-7";
        }
    }
}

TEST(NumberFormat, RandomFloatsWhereTheDecimalsAreRoundedPrintLikePrintf) {
    // The six decimals are rounded from 2^-21 (below it every value prints
    // as 0.000000) to 2^17 (from there on a float has at most six binary
    // places, which six decimals hold exactly): random signs, exponents in
    // that range, and significands.
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> exponent(127 - 21, 127 + 16);
    for (int i = 0; i < 1'000'000; ++i) {
        const std::uint32_t bits = random();
        const auto value = std::bit_cast<float>((bits & 0x807fffffU) | exponent(random) << 23);
        ASSERT_EQ(formatted(value), printed_by_printf(value)) << std::hexfloat << value;
    }
}

}  // namespace
}  // namespace translate_points

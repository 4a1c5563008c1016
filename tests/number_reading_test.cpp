#include "number_reading.hpp"

#include "scan_number.hpp"
#include "short_number.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace translate_points {
namespace {

// The C library's strtof reads the same decimal grammar (given text that
// does not start with white space and holds no letters but e and E), and
// rounds correctly: the reference for both the length and the value.
struct Reference {
    std::size_t length;
    float value;
};

Reference strtof_reference(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    return {static_cast<std::size_t>(end - text.c_str()), value};
}

// Compares bit patterns, so that -0 and 0 differ.
void expect_same_float(float actual, float expected, const std::string& text) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected))
        << "text " << text.substr(0, 80) << ": got " << actual << ", want " << expected;
}

void expect_matches_strtof(const std::string& text) {
    const ScannedNumber scanned = scan_number(text);
    const Reference reference = strtof_reference(text);
    ASSERT_EQ(scanned.length, reference.length) << "text " << text.substr(0, 80);
    if (scanned.outcome == NumberScanner::Outcome::kNumber) {
        expect_same_float(to_float(scanned.record), reference.value, text);
    }
}

struct Case {
    std::string text;
    float value;          // NAN: no number
    std::string pending;  // what is left after the number
};

TEST(NumberReading, GrammarValuesAndWhatStaysPending) {
    const Case cases[] = {
        {"10\n", 10.0F, "\n"},
        {"20 30\n", 20.0F, " 30\n"},
        {"5abc", 5.0F, "abc"},
        {"+2.5\n", 2.5F, "\n"},
        {"-.5", -0.5F, ""},
        {"1e3", 1000.0F, ""},
        {"5.\n", 5.0F, "\n"},
        {"5..", 5.0F, "."},
        {"1.2.3", 1.2F, ".3"},
        {"007", 7.0F, ""},
        {"-0", -0.0F, ""},
        {"-0e99999", -0.0F, ""},
        {"0.000", 0.0F, ""},
        {"2.5E-1x", 0.25F, "x"},
        {"1e", 1.0F, "e"},
        {"1e\n", 1.0F, "e\n"},
        {"5e+", 5.0F, "e+"},
        {"5e-x", 5.0F, "e-x"},
        {"5E+2+", 500.0F, "+"},
        {"3e1.5", 30.0F, ".5"},
        {".5e1", 5.0F, ""},
        {"1e+38", 1e38F, ""},
        {"0x10", 0.0F, "x10"},
        {"1,5", 1.0F, ",5"},
        // Rounding: ties to even at 2^24, the largest float, the edge of
        // overflow, the smallest subnormal and half of it.
        {"16777217", 16777216.0F, ""},
        {"16777219", 16777220.0F, ""},
        {"0.1", 0.1F, ""},
        {"3.4028235e38", 3.4028235e38F, ""},
        {"3.40282356e38", 3.4028235e38F, ""},
        {"3.4028236e38", INFINITY, ""},
        {"-1e39", -INFINITY, ""},
        {"1e-40", 1e-40F, ""},
        {"1.401298464324817e-45", 0x1p-149F, ""},
        {"7.006492321624085e-46", 0.0F, ""},
        {"7.0064923216240862e-46", 0x1p-149F, ""},
        {"-1e-50", -0.0F, ""},
        // Not numbers.
        {"", NAN, ""},
        {"abc", NAN, "abc"},
        {"-", NAN, ""},
        {"+-1", NAN, "+-1"},
        {".", NAN, "."},
        {"-.e5", NAN, "-.e5"},
        {"e5", NAN, "e5"},
        {"inf", NAN, "inf"},
        {"nan", NAN, "nan"},
        {" 5", NAN, " 5"},
        {std::string(1, '\0') + "5", NAN, std::string(1, '\0') + "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        const ScannedNumber scanned = scan_number(c.text);
        if (std::isnan(c.value)) {
            EXPECT_EQ(scanned.outcome, NumberScanner::Outcome::kNoNumber);
            continue;
        }
        ASSERT_EQ(scanned.outcome, NumberScanner::Outcome::kNumber);
        EXPECT_EQ(c.text.substr(scanned.length), c.pending);
        expect_same_float(to_float(scanned.record), c.value, c.text);
    }
}

TEST(NumberReading, PiecesOfAnySizeScanAlike) {
    const std::string texts[] = {
        "-123.456e-7x", "5e+", "1e\n", "+.5", "-.", "000.000120e3 ", std::string(300, '9') + ".5e-300;"};
    for (const std::string& text : texts) {
        const ScannedNumber whole = scan_number(text);
        for (std::size_t piece = 1; piece <= 4; ++piece) {
            NumberScanner scanner;
            const char* p = text.data();
            const char* const end = text.data() + text.size();
            while (p != end && !scanner.done()) p = scanner.feed(p, std::min(p + piece, end));
            scanner.finish();
            SCOPED_TRACE(text + " in pieces of " + std::to_string(piece));
            ASSERT_EQ(scanner.outcome(), whole.outcome);
            if (whole.outcome != NumberScanner::Outcome::kNumber) continue;
            EXPECT_EQ(scanner.length(), whole.length);
            expect_same_float(to_float(scanner.record()), to_float(whole.record), text);
        }
    }
}

TEST(NumberReading, LongDigitRunsAndExponentsConvertExactly) {
    // Not every C library reads a hundred thousand digits right, so these
    // carry their values.
    const std::string zeros(100'000, '0');
    const struct {
        std::string text;
        float value;
    } cases[] = {
        {zeros + "1.5", 1.5F},
        {"0." + zeros + "1e100001", 1.0F},
        {"0." + zeros + "1", 0.0F},
        {"1" + zeros, INFINITY},
        {"1" + zeros + "e-100000", 1.0F},
        {"1e99999999999999999999", INFINITY},
        {"1e-99999999999999999999", 0.0F},
        {"-0.0001e99999999999999999999", -INFINITY},
        // A tie broken only by a digit far beyond those kept.
        {"16777217." + std::string(200, '0'), 16777216.0F},
        {"16777217." + std::string(200, '0') + "1", 16777218.0F},
        {"-16777219." + std::string(300, '0') + "1e0", -16777220.0F},
        // Just below and just above FLT_MAX's upper rounding edge.
        {"340282356779733661637539395458142568447." + std::string(150, '9'), FLT_MAX},
        {"340282356779733661637539395458142568448." + std::string(150, '0') + "1", INFINITY},
    };
    for (const auto& c : cases) {
        const ScannedNumber scanned = scan_number(c.text);
        ASSERT_EQ(scanned.length, c.text.size()) << c.text.substr(0, 80);
        expect_same_float(to_float(scanned.record), c.value, c.text);
    }

    // Three hundred digits: the C library as the reference.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-360, 60);
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        for (int d = 0; d < 300; ++d) text += static_cast<char>('0' + digit(random));
        text.insert(text.begin() + 1 + i % 299, '.');
        text += 'e';
        text += std::to_string(exponent(random));
        expect_matches_strtof(text);
    }
}

TEST(NumberReading, RandomTextAgreesWithStrtof) {
    static constexpr char kAlphabet[] = "0123456789000.eE+-# \n";
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::uniform_int_distribution<std::size_t> size(1, 24);
    for (int i = 0; i < 200'000; ++i) {
        std::string text;
        for (std::size_t n = size(random); n > 0; --n) text += kAlphabet[pick(random)];
        if (text[0] == ' ' || text[0] == '\n') continue;  // strtof would skip it
        expect_matches_strtof(text);
        if (HasFailure()) return;
    }
}

// The word-at-a-time digit test, on every pair of byte values at every
// place among digits: the first byte that is no digit is found, and so is
// the first after a point before them.
TEST(NumberReading, TheDigitTestFindsTheFirstStopAfterAnyBytes) {
    using digit_words::kZeros;
    using digit_words::load_word;
    using digit_words::non_digits;
    const auto is_digit = [](int byte) { return byte >= '0' && byte <= '9'; };
    for (int place = 0; place < 7; ++place) {
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                char bytes[8];
                std::memset(bytes, '7', sizeof bytes);
                bytes[place] = static_cast<char>(first);
                bytes[place + 1] = static_cast<char>(second);
                const int want = is_digit(first) ? (is_digit(second) ? 8 : place + 1) : place;
                const std::uint64_t stops = non_digits(load_word(bytes) ^ kZeros);
                ASSERT_EQ(std::countr_zero(stops) / 8, want) << "bytes " << first << ", " << second << " at " << place;
                if (place == 0) continue;
                // A point before them, passed over as the fast path does.
                bytes[place - 1] = '.';
                const std::uint64_t after_point = non_digits(load_word(bytes) ^ kZeros) & ~std::uint64_t{0}
                                                                                              << (8 * place);
                ASSERT_EQ(std::min(8, std::countr_zero(after_point) / 8), want)
                    << "bytes " << first << ", " << second << " after a point at " << place - 1;
            }
        }
    }
}

// text at the start of a window of just the bytes the fast path may read,
// on the heap, where the sanitizers see a read beyond them.
std::vector<char> window_of(const std::string& text) {
    std::vector<char> window(kShortNumberWindow, '\0');
    std::copy(text.begin(), text.end(), window.begin());
    return window;
}

// Where the fast path answers, it answers as the general path does: the
// same end and the same value, whose magnitude is below 10^19 (callers add
// it to a finite float unchecked).  Where it leaves a text, the general path
// takes it; which texts it takes is its own affair.
void expect_fast_path_agrees(const std::string& text) {
    ASSERT_LE(text.size(), kShortNumberWindow);
    const std::vector<char> window = window_of(text);
    const ShortNumber number = read_short_number(window.data());
    if (number.end == nullptr) return;
    const ScannedNumber general = scan_number(text);
    ASSERT_EQ(general.outcome, NumberScanner::Outcome::kNumber) << "text \"" << text << "\"";
    EXPECT_EQ(number.end - window.data(), static_cast<std::ptrdiff_t>(general.length)) << "text \"" << text << "\"";
    expect_same_float(number.value, to_float(general.record), text);
    EXPECT_LT(std::fabs(static_cast<double>(number.value)), 1e19) << "text \"" << text << "\"";
}

TEST(NumberReading, TheFastPathAnswersAsTheGeneralPathDoes) {
    const std::string texts[] = {
        // clang-format off
        "-203.056\n", "5\n", "5.\n", ".5\n", "+.5 x", "-0\n", "0.000\n", "1234567\n", "1.2.3", "7abc",
        "12345678\n", "1234567.1234567\r\n", "-122.4194155\n", "12345678.1234567\n", "0.1234567890123\n",
        "-12345678\n", "-9999999999999999999\n", "16777217\n", "16777219\n", "16777217e0\n",
        "1e5\n", "2.5E-1\n", "-1.90e3\n", "+7.e+2;", "-0e-5\n", "0.000001e12\n", "1.5e15\n", "123e15\n",
        "1e0000005\n", "1e00000005\n", "1e-22\n", "1e-23\n", "9007199254740991e-1\n", "9007199254740992e-1\n",
        "123456789012.3456789\n", "5e\n", "5e-x\n", "abc\n", "-\n", ".\n", "-.e5", " 5\n",
        // Doubles that land on a midpoint between two floats, where the
        // exact value lies just beside it: 4.504854440689087 just above
        // the one between 4.5048542 and 4.5048547, 37855075095281660 just
        // below the one at 37855075095281664.
        "4.504854440689087\n", "3785507509528166e1\n",
        // 17 to 19 digits, beyond 2^53, just beside a midpoint: their
        // conversion to double rounds already, and a division after it
        // would round the value to the wrong side.
        "1011.5652160644531\n", "28.473881721496582\n", "1705.35968017578126\n", "13.29819917678833008\n",
        // 10^19 and beyond, and just below.
        "9999999999999999999\n", "10000000000000000000\n", "99999999999999999999\n", "9.99e18\n", "1e19\n",
        "-1e19\n", "1e22\n", "100e17\n", "9999999999999999999.9\n", "0.1e20\n",
        // More than 19 digits split by a point: their digits would wrap
        // around 2^64.
        ".18446744073709551616\n", "1844674407370955161.6\n", "18446744073709551616.\n", "-0.18446744073709551616\n",
        "1234567890.1234567890\n", "12345678901234567890.5\n",
        // Letters other than e and E right after runs of digits.
        "123456789d5\n", "12345678D5\n", "1234567.1234567d1\n", "12345678.9f3\n", "1234567890123456789d1\n",
        "1234567d5\n", "123.456c7\n", "123456789012e", "1234567890123456789E",
        // clang-format on
    };
    for (const std::string& text : texts) expect_fast_path_agrees(text);
}

TEST(NumberReading, TheFastPathAnswersAsTheGeneralPathDoesOnRandomNumbers) {
    // Signs, runs of 1 to 24 digits with a point anywhere or none, exponents
    // of 0 to 3 digits, and every kind of byte after them, with a digit
    // after that or not.
    static constexpr char kAfter[] = "\n\r .eEdD+-x0";
    std::mt19937_64 random(13);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> digits(1, 24);
    std::uniform_int_distribution<int> choice(0, 3);
    std::uniform_int_distribution<std::size_t> after(0, sizeof kAfter - 2);
    for (int i = 0; i < 200'000; ++i) {
        std::string text;
        if (choice(random) == 0) text += choice(random) < 2 ? '-' : '+';
        const int count = digits(random);
        for (int d = 0; d < count; ++d) text += static_cast<char>('0' + digit(random));
        if (choice(random) != 0) text.insert(text.size() - static_cast<std::size_t>(digit(random) % (count + 1)), ".");
        if (choice(random) == 0) {
            text += choice(random) < 2 ? 'e' : 'E';
            if (choice(random) < 2) text += choice(random) < 2 ? '-' : '+';
            for (int d = choice(random); d > 0; --d) text += static_cast<char>('0' + digit(random));
        }
        text += kAfter[after(random)];
        if (choice(random) < 2) text += static_cast<char>('0' + digit(random));
        expect_fast_path_agrees(text);
        if (HasFailure()) return;
    }
}

// Numbers that end at every byte of the window, and digits that run to its
// end: the fast path reads no byte beyond it, and answers as it does
// elsewhere.  Up to 15 digits on a line of their own are its to take.
TEST(NumberReading, TheFastPathReadsNoByteBeyondItsWindow) {
    for (std::size_t size = 1; size <= kShortNumberWindow; ++size) {
        for (const std::string sign : {"", "-"}) {
            std::string digits = sign + std::string(size, '7');
            expect_fast_path_agrees(digits.substr(0, size));
            digits[sign.size() + size / 2] = '.';
            expect_fast_path_agrees(digits.substr(0, size));
            const std::string line = digits.substr(0, size - 1);
            expect_fast_path_agrees(line + "\n");
            if (line.find('7') != std::string::npos && line.size() <= 15) {
                EXPECT_NE(read_short_number(window_of(line + "\n").data()).end, nullptr) << "text \"" << line << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace translate_points

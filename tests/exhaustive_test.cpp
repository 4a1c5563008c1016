// Number reading and formatting, proven over every float (label
// "exhaustive"; built with -DEXHAUSTIVE_TESTS=ON, in Release, and run on
// every core it may run on).  Each test prints how many cases it checked.
// TRANSLATE_POINTS_EXHAUSTIVE_STRIDE=N makes each check about 1/N of its
// cases, spread over all of them, so that they run under an emulator in
// minutes; unset, they check every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "number_format.hpp"
#include "number_reading.hpp"
#include "scan_number.hpp"
#include "short_number.hpp"

namespace translate_points {
namespace {

// The stride that TRANSLATE_POINTS_EXHAUSTIVE_STRIDE asks for: 1 where it
// is unset.  Anything but a whole number from 1 up fails the test, which
// then checks its first case alone.
std::uint64_t stride() {
    const char* const text = std::getenv("TRANSLATE_POINTS_EXHAUSTIVE_STRIDE");
    if (text == nullptr) return 1;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*text < '1' || *text > '9' || *end != '\0' || value == 0 || value > (1ULL << 32)) {
        ADD_FAILURE() << "TRANSLATE_POINTS_EXHAUSTIVE_STRIDE is \"" << text
                      << "\": it must be a whole number from 1 up";
        return ~std::uint64_t{0} >> 20;
    }
    return value;
}

// Whether every case is checked: the counts of cases are then exact.
bool every_case() { return stride() == 1; }

// A failing check records its message; the first few are reported.
class Failures {
public:
    void add(const std::string& message) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (messages_.size() < 10) messages_.push_back(message);
        ++count_;
    }
    void report() const {
        for (const std::string& message : messages_) ADD_FAILURE() << message;
        EXPECT_EQ(count_, 0U) << "cases failed";
    }

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
    std::uint64_t count_ = 0;
};

// The cores this process may run on: its CPU affinity mask where the system
// has one (taskset, a container's cpuset), which may be fewer than the
// machine's.
unsigned usable_cores() {
#if defined(__linux__)
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&mask)));
#endif
    return std::max(1U, std::thread::hardware_concurrency());
}

// Runs check(first, last) on [0, count) in pieces of `piece`, on every core,
// and adds up what the calls return (the cases they checked).  Under a
// stride it checks the first 1/stride() of each piece (or every stride()th
// piece of one case), so that every region of the cases has some checked.
std::uint64_t on_every_core(std::uint64_t count, std::uint64_t piece,
                            const std::function<std::uint64_t(std::uint64_t, std::uint64_t)>& check) {
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> checked{0};
    std::vector<std::thread> threads;
    const unsigned cores = usable_cores();
    const std::uint64_t part = std::max<std::uint64_t>(1, piece / stride());
    const std::uint64_t step = part * stride();
    for (unsigned t = 0; t < cores; ++t) {
        threads.emplace_back([&] {
            std::uint64_t mine = 0;
            for (;;) {
                const std::uint64_t first = next.fetch_add(step);
                if (first >= count) break;
                mine += check(first, std::min(count, first + part));
            }
            checked += mine;
        });
    }
    for (std::thread& thread : threads) thread.join();
    return checked;
}

std::string hex(std::uint32_t bits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", bits);
    return text;
}

// The general path: the scanner and the exact conversion.
std::uint32_t general_bits(std::string_view text) {
    const ScannedNumber scanned = scan_number(text);
    if (scanned.outcome != NumberScanner::Outcome::kNumber || scanned.length != text.size()) return 0xffffffff;
    return std::bit_cast<std::uint32_t>(to_float(scanned.record));
}

// Whether the double d lies halfway between two adjacent floats.
bool is_float_midpoint(double d) {
    const double magnitude = std::fabs(d);
    const auto nearest = static_cast<float>(magnitude);
    const float below = static_cast<double>(nearest) <= magnitude ? nearest : std::nextafter(nearest, 0.0F);
    const float above = std::nextafter(below, INFINITY);
    return magnitude - static_cast<double>(below) == static_cast<double>(above) - magnitude;
}

// Whether one double division or product, of a significand below 2^53 by a
// power of ten up to 10^22, gives the number text (significand / 10^places)
// rounded once, correctly, as the fast path takes it: where the double that
// the C library reads from the text is no midpoint between floats, and
// below 10^19.
bool rounds_once_in_double(const std::string& text, std::uint64_t significand, long long places) {
    if (significand >= (std::uint64_t{1} << 53) || places < -22 || places > 22) return false;
    const double d = std::strtod(text.c_str(), nullptr);
    return !is_float_midpoint(d) && std::fabs(d) < 1e19;
}

// A text in a buffer of kShortNumberWindow bytes and more, with a line end.
struct Window {
    explicit Window(std::string_view text) {
        std::memset(bytes, 'x', sizeof bytes);
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\n';
        size = text.size();
    }
    char bytes[2 * kShortNumberWindow];
    std::size_t size;
};

// printf("%f") prints a negative value as '-' and the magnitude as it prints
// it, so one call serves a float and its negation.
TEST(Exhaustive, EveryFloatPrintsAsPrintfPrintsIt) {
    Failures failures;
    const std::uint64_t checked = on_every_core(std::uint64_t{1} << 31, 1 << 20, [&](auto first, auto last) {
        std::uint64_t count = 0;
        char ours[kMaxFixed6Length];
        char reference[64];
        reference[0] = '-';
        for (std::uint64_t bits = first; bits < last; ++bits) {
            const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            if (!std::isfinite(value)) continue;
            const int size = std::snprintf(reference + 1, sizeof reference - 1, "%f", static_cast<double>(value));
            for (const float signed_value : {value, -value}) {
                const bool negative = std::signbit(signed_value);
                const std::string_view want(reference + (negative ? 0 : 1), static_cast<std::size_t>(size) + negative);
                const std::string_view got(ours, static_cast<std::size_t>(format_fixed6(signed_value, ours) - ours));
                if (got != want) {
                    failures.add(hex(std::bit_cast<std::uint32_t>(signed_value)) + ": " + std::string(got) +
                                 ", printf " + std::string(want));
                }
                ++count;
            }
        }
        return count;
    });
    std::printf("formatted %llu finite floats, each compared with printf(\"%%f\")\n",
                static_cast<unsigned long long>(checked));
    if (every_case()) {
        EXPECT_EQ(checked, (std::uint64_t{1} << 32) - (std::uint64_t{1} << 24));
    }
    failures.report();
}

// The float's 9 significant digits, as a text at out (returning its size):
// in fixed notation where it is short (so the fast path reads it too), with
// an exponent elsewhere.  The digits come from double arithmetic and may be
// off by one in the last place; 9 digits bring the float back all the same,
// as one unit of the 9th digit is under a third of the float's spacing.
class NineDigits {
public:
    NineDigits() {
        for (int k = 0; k < kPowers; ++k) powers_[k] = std::pow(10.0, k - kPowerBias);
    }

    std::size_t write(float value, char* out, bool& fixed) const {
        const double magnitude = std::fabs(static_cast<double>(value));
        int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        std::int64_t digits = scaled(magnitude, exponent);
        if (digits >= 1'000'000'000) {
            digits = scaled(magnitude, ++exponent);
        } else if (digits < 100'000'000) {
            digits = scaled(magnitude, --exponent);
        }
        char ds[9];
        for (int i = 8; i >= 0; --i, digits /= 10) ds[i] = static_cast<char>('0' + digits % 10);

        char* p = out;
        if (std::signbit(value)) *p++ = '-';
        fixed = exponent >= -3 && exponent <= 8;
        if (!fixed) {
            *p++ = ds[0];
            *p++ = '.';
            std::memcpy(p, ds + 1, 8);
            p += 8;
            *p++ = 'e';
            if (exponent < 0) *p++ = '-';
            const int power = std::abs(exponent);  // at most 45
            if (power >= 10) *p++ = static_cast<char>('0' + power / 10);
            *p++ = static_cast<char>('0' + power % 10);
        } else if (exponent < 0) {
            *p++ = '0';
            *p++ = '.';
            for (int i = -1; i > exponent; --i) *p++ = '0';
            std::memcpy(p, ds, 9);
            p += 9;
        } else {
            const auto integer = static_cast<std::size_t>(exponent + 1);
            std::memcpy(p, ds, integer);
            p += integer;
            if (integer < 9) {
                *p++ = '.';
                std::memcpy(p, ds + integer, 9 - integer);
                p += 9 - integer;
            }
        }
        return static_cast<std::size_t>(p - out);
    }

private:
    static constexpr int kPowerBias = 40;
    static constexpr int kPowers = 100;

    // magnitude * 10^(8 - exponent), rounded
    [[nodiscard]] std::int64_t scaled(double magnitude, int exponent) const {
        return std::llround(magnitude * powers_[8 - exponent + kPowerBias]);
    }

    double powers_[kPowers];
};

TEST(Exhaustive, EveryFloatIsReadBackFromItsNineDigits) {
    Failures failures;
    const NineDigits nine_digits;
    std::atomic<std::uint64_t> fast{0};
    const std::uint64_t checked = on_every_core(std::uint64_t{1} << 32, 1 << 18, [&](auto first, auto last) {
        std::uint64_t count = 0;
        std::uint64_t mine_fast = 0;
        for (std::uint64_t bits = first; bits < last; ++bits) {
            const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            if (!std::isfinite(value)) continue;
            ++count;
            bool fixed = false;
            char text[32];
            const std::size_t size =
                value == 0.0F ? (std::signbit(value) ? 2 : 1) : nine_digits.write(value, text, fixed);
            if (value == 0.0F) std::memcpy(text, std::signbit(value) ? "-0" : "0", size);
            const std::string_view number(text, size);
            if (general_bits(number) != bits) {
                failures.add(std::string(number) + ": general path gives " + hex(general_bits(number)) + ", want " +
                             hex(static_cast<std::uint32_t>(bits)));
            }
            // The fast path takes every fixed form, and the exponent forms
            // one double multiplication or division away (e-14 to e-4, e9 to
            // e18).
            const Window window(number);
            const ShortNumber read = read_short_number(window.bytes);
            if (read.end == nullptr) {
                if (fixed) failures.add(std::string(number) + ": not taken by the fast path");
                continue;
            }
            if (read.end != window.bytes + window.size || std::bit_cast<std::uint32_t>(read.value) != bits) {
                failures.add(std::string(number) + ": fast path gives " +
                             hex(std::bit_cast<std::uint32_t>(read.value)));
            }
            ++mine_fast;
        }
        fast += mine_fast;
        return count;
    });
    std::printf("read back %llu finite floats from their 9 digits, %llu of them by the fast path too\n",
                static_cast<unsigned long long>(checked), static_cast<unsigned long long>(fast.load()));
    if (every_case()) {
        EXPECT_EQ(checked, (std::uint64_t{1} << 32) - (std::uint64_t{1} << 24));
    }
    failures.report();
}

// A decimal number as ASCII digits in a fixed width, most significant first,
// for exact arithmetic on the midpoints.
class DecimalDigits {
public:
    DecimalDigits(std::uint64_t n, std::size_t width) : digits_(width, '0') {
        for (std::size_t i = width; i-- > 0 && n > 0; n /= 10) digits_[i] = static_cast<char>('0' + n % 10);
        find_lead();
    }

    void multiply(std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = digits_.size(); i-- > 0;) {
            const std::uint64_t product = static_cast<std::uint64_t>(digits_[i] - '0') * factor + carry;
            digits_[i] = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        EXPECT_EQ(carry, 0U) << "width too small";
        find_lead();
    }

    // Adds addend, which is no longer than this.
    void add(const DecimalDigits& addend) {
        unsigned carry = 0;
        std::size_t i = digits_.size();
        const std::size_t addend_lead = addend.lead_;
        while (i-- > addend_lead) {
            const unsigned digit =
                static_cast<unsigned>(digits_[i] - '0') + static_cast<unsigned>(addend.digits_[i] - '0') + carry;
            carry = digit >= 10 ? 1 : 0;
            digits_[i] = static_cast<char>('0' + digit - 10 * carry);
        }
        for (; carry != 0; --i) {
            carry = digits_[i] == '9' ? 1 : 0;
            digits_[i] = carry != 0 ? '0' : static_cast<char>(digits_[i] + 1);
        }
        if (lead_ > 0 && digits_[lead_ - 1] != '0') --lead_;
    }

    // The significant digits.
    [[nodiscard]] std::string_view significant() const { return {digits_.data() + lead_, digits_.size() - lead_}; }

private:
    void find_lead() {
        lead_ = 0;
        while (lead_ + 1 < digits_.size() && digits_[lead_] == '0') ++lead_;
    }

    std::string digits_;
    std::size_t lead_ = 0;
};

// The midpoint between the positive floats with bits u and u + 1 is
// (2 S + 1) 2^(X - 1), S the significand of u and 2^X its spacing.  Within
// one binade S goes up by 1, so the exact decimal of the midpoint goes up by
// 2 * 2^(X - 1): it is kept as digits and added to.  Three texts for each:
// the midpoint itself (a tie, to the even float), with one more digit 1 (just
// above: up) and just below it (down): its last digit, a 5, cut off where it
// has a fraction, or less 1 where it is an integer.
TEST(Exhaustive, EveryMidpointBetweenFloatsRoundsToNearestEven) {
    Failures failures;
    constexpr std::uint64_t kBinades = 255;  // biased exponents 0 (subnormals) to 254
    std::atomic<std::uint64_t> midpoints{0};
    const std::uint64_t checked = on_every_core(kBinades, 1, [&](std::uint64_t binade, std::uint64_t) {
        const int spacing_exponent = binade == 0 ? -149 : static_cast<int>(binade) - 150;  // X
        const int exponent = spacing_exponent - 1;                                         // of the midpoint
        const std::uint64_t first_significand = binade == 0 ? 0 : std::uint64_t{1} << 23;
        constexpr std::uint64_t kFloats = std::uint64_t{1} << 23;
        // value = digits * 10^-places; 2^25 5^150 has 113 digits.
        const int places = exponent < 0 ? -exponent : 0;
        constexpr std::size_t kWidth = 116;
        DecimalDigits unit(1, kWidth);  // 2^exponent * 10^places
        for (int i = 0; i < (exponent < 0 ? places : exponent); ++i) unit.multiply(exponent < 0 ? 5 : 2);
        DecimalDigits midpoint = unit;
        midpoint.multiply(2 * first_significand + 1);
        DecimalDigits step = unit;
        step.multiply(2);

        const std::string tie_scale = "e-" + std::to_string(places);
        const std::string up_scale = "1e-" + std::to_string(places + 1);
        const std::string down_scale = "e-" + std::to_string(places - 1);
        char text[kWidth + 16];
        const auto read = [&](std::size_t size, std::uint32_t want) {
            const std::uint32_t got = general_bits(std::string_view(text, size));
            if (got != want) failures.add(std::string(text, size) + ": " + hex(got) + ", want " + hex(want));
        };
        const auto first_bits = static_cast<std::uint32_t>(binade << 23);
        for (std::uint64_t i = 0; i < kFloats; ++i, midpoint.add(step)) {
            const std::uint32_t below_bits = first_bits + static_cast<std::uint32_t>(i);
            const std::uint32_t above_bits = below_bits + 1;
            const std::uint32_t even_bits = (below_bits & 1) == 0 ? below_bits : above_bits;
            const std::string_view digits = midpoint.significant();
            const std::size_t size = digits.size();
            std::memcpy(text, digits.data(), size);

            std::memcpy(text + size, tie_scale.data(), tie_scale.size());
            read(size + tie_scale.size(), even_bits);
            std::memcpy(text + size, up_scale.data(), up_scale.size());
            read(size + up_scale.size(), above_bits);
            if (places > 0) {
                std::memcpy(text + size - 1, down_scale.data(), down_scale.size());
                read(size - 1 + down_scale.size(), below_bits);
            } else {
                // The integer less 1.
                std::size_t d = size - 1;
                while (text[d] == '0') text[d--] = '9';
                --text[d];
                const std::size_t lead = text[0] == '0' && size > 1 ? 1 : 0;
                std::memmove(text, text + lead, size - lead);
                read(size - lead, below_bits);
            }
        }
        midpoints += kFloats;
        return 3 * kFloats;
    });
    std::printf("read %llu texts about the %llu midpoints between adjacent positive floats\n",
                static_cast<unsigned long long>(checked), static_cast<unsigned long long>(midpoints.load()));
    if (every_case()) {
        EXPECT_EQ(midpoints.load(), 255ULL << 23);
    }
    failures.report();
}

// Every number of up to 8 digits with the point at each place (and none),
// and random ones of every shape the fast path takes up to 19 digits, with
// and without an exponent: where it takes a number, it must end it and value
// it as the general path does; and it must take every form of at most 14
// digits that it promises.
TEST(Exhaustive, TheFastPathAgreesWithTheGeneralPath) {
    Failures failures;
    std::atomic<std::uint64_t> taken{0};
    constexpr std::uint64_t kSignificands = 100'000'000;
    const std::uint64_t checked = on_every_core(kSignificands, 1 << 16, [&](auto first, auto last) {
        std::uint64_t count = 0;
        std::uint64_t mine_taken = 0;
        for (std::uint64_t n = first; n < last; ++n) {
            const std::string digits = std::to_string(n);
            for (std::size_t point = 0; point <= digits.size() + 1; ++point) {
                std::string text =
                    point > digits.size() ? digits : digits.substr(0, point) + "." + digits.substr(point);
                if ((n & 1) != 0) text.insert(text.begin(), (n & 2) != 0 ? '-' : '+');
                const Window window(text);
                const ShortNumber number = read_short_number(window.bytes);
                ++count;
                if (number.end == nullptr) {
                    failures.add(text + ": not taken");
                    continue;
                }
                ++mine_taken;
                if (number.end != window.bytes + window.size ||
                    std::bit_cast<std::uint32_t>(number.value) != general_bits(text)) {
                    failures.add(text + ": fast path differs");
                }
            }
        }
        taken += mine_taken;
        return count;
    });

    // Random shapes: sign, integer digits, point, fraction digits, leading
    // zeros, an exponent, and what follows.
    const std::uint64_t random_checked = on_every_core(1 << 12, 1, [&](std::uint64_t seed, std::uint64_t) {
        std::mt19937_64 random(seed);
        static constexpr const char* kSigns[] = {"", "-", "+"};
        static constexpr const char* kEnds[] = {"\n", "\r\n", " ", "x", ".", "e", "E5", "\0", ";", "-", "\t"};
        std::uint64_t count = 0;
        for (int i = 0; i < 20'000; ++i) {
            std::string text = kSigns[random() % 3];
            // The digits, and the number they spell while it fits in 64 bits.
            std::uint64_t significand = 0;
            const auto add_digit = [&](int digit) {
                text += static_cast<char>('0' + digit);
                significand = significand * 10 + static_cast<std::uint64_t>(digit);
            };
            const int integer_digits = static_cast<int>(random() % 21);
            const bool point = random() % 4 != 0;
            const int fraction_digits = point ? static_cast<int>(random() % 21) : 0;
            const int zeros = static_cast<int>(random() % 4);
            for (int d = 0; d < integer_digits; ++d) add_digit(d < zeros ? 0 : static_cast<int>(random() % 10));
            if (point) text += '.';
            for (int d = 0; d < fraction_digits; ++d) add_digit(static_cast<int>(random() % 10));
            // The exponent (up to 9 digits, at times zeros first), and the
            // power of ten the significand is then to be divided by.
            const bool exponent = random() % 3 == 0;
            int exponent_digits = 0;
            long long places = fraction_digits;
            if (exponent) {
                text += random() % 2 != 0 ? 'e' : 'E';
                const std::string sign = kSigns[random() % 3];
                text += sign;
                exponent_digits = static_cast<int>(random() % 10);
                const int exponent_zeros = static_cast<int>(random() % 3);
                long long value = 0;
                for (int d = 0; d < exponent_digits; ++d) {
                    const int digit = d < exponent_zeros ? 0 : static_cast<int>(random() % 10);
                    text += static_cast<char>('0' + digit);
                    value = value * 10 + digit;
                }
                places += sign == "-" ? value : -value;
            }
            const std::string end = kEnds[random() % (sizeof kEnds / sizeof kEnds[0])];
            Window window(text);
            std::memcpy(window.bytes + text.size(), end.c_str(), end.size() + 1);
            const ShortNumber number = read_short_number(window.bytes);
            ++count;
            if (number.end == nullptr) {
                // What it must take: up to 19 digits, an exponent of up to 7
                // digits (and no mark without one); integers, and numbers
                // of up to 14 digits with 7 or fewer after the point (a
                // float or double quotient that cannot round wrong), and
                // beyond, one double quotient or product away from the
                // digits where the double (the C library's) is no midpoint.
                const int digits = integer_digits + fraction_digits;
                const bool plain = !exponent && end[0] != 'e' && end[0] != 'E';
                const bool fits =
                    digits > 0 && digits <= 19 && (plain || (exponent_digits >= 1 && exponent_digits <= 7));
                const bool promised =
                    fits && ((plain &&
                              (fraction_digits == 0 || (digits <= 14 && integer_digits < 8 && fraction_digits <= 7))) ||
                             rounds_once_in_double(text, significand, places));
                if (promised) failures.add(text + end + ": not taken");
                continue;
            }
            const ScannedNumber general = scan_number(std::string_view(window.bytes, text.size() + end.size()));
            if (general.outcome != NumberScanner::Outcome::kNumber || number.end != window.bytes + general.length ||
                std::bit_cast<std::uint32_t>(number.value) != std::bit_cast<std::uint32_t>(to_float(general.record))) {
                failures.add(text + end + ": fast path differs");
            }
        }
        return count;
    });
    std::printf("fast path: %llu numbers of up to 8 digits (%llu taken), %llu random short numbers\n",
                static_cast<unsigned long long>(checked), static_cast<unsigned long long>(taken.load()),
                static_cast<unsigned long long>(random_checked));
    failures.report();
}

// h 5^k, for h below 2^26 and k up to 22 (5^22 < 2^52), exactly: below 2^78,
// as two halves of 64 bits (on every target, 32-bit ones too, which have no
// 128-bit integers).
struct Halves {
    std::uint64_t high;
    std::uint64_t low;
};
Halves times_power_of_five(std::uint64_t h, int k) {
    std::uint64_t power = 1;
    for (int j = 0; j < k; ++j) power *= 5;
    const std::uint64_t low_product = h * (power & 0xffffffff);
    const std::uint64_t high_product = h * (power >> 32);
    const std::uint64_t low = low_product + (high_product << 32);
    return {(high_product >> 32) + (low < low_product ? 1 : 0), low};
}

// Numbers right at and beside the midpoints between floats, where rounding
// twice can err: quotients w / 10^k with k from 13 to 22 and w just below
// 2^53, whose double can be the midpoint M itself though they are not, and
// products w 10^k (k from 1 to 3, values from 2^54 to 10^19), whose double
// can be too.  For a random M and k, w is the integer nearest to M 10^k (or
// M / 10^k), and its neighbours; each is written with an exponent and with
// a point (or as the integer it is).  Where the fast path takes one, it
// must agree with the general path; and it must take those of at most 19
// digits whose double is no midpoint, and every integer.
TEST(Exhaustive, NumbersBesideMidpointsAgreeWithTheGeneralPath) {
    Failures failures;
    std::atomic<std::uint64_t> left{0};
    const std::uint64_t checked = on_every_core(1 << 10, 1, [&](std::uint64_t seed, std::uint64_t) {
        std::mt19937_64 random(seed);
        std::uint64_t count = 0;
        std::uint64_t mine_left = 0;
        const auto check = [&](const std::string& text, bool promised) {
            const Window window(text);
            const ShortNumber number = read_short_number(window.bytes);
            ++count;
            if (number.end == nullptr) {
                if (promised) failures.add(text + ": not taken");
                ++mine_left;
            } else if (number.end != window.bytes + window.size ||
                       std::bit_cast<std::uint32_t>(number.value) != general_bits(text)) {
                failures.add(text + ": fast path differs");
            }
        };
        for (int i = 0; i < 20'000; ++i) {
            const std::uint64_t h = (std::uint64_t{1} << 24) | (random() & 0xffffff) | 1;  // odd, 25 bits
            const bool quotient = random() % 2 == 0;
            const int k = quotient ? 13 + static_cast<int>(random() % 10) : 1 + static_cast<int>(random() % 3);
            std::uint64_t nearest = 0;
            if (quotient) {
                // M = h 2^-s with M 10^k from 2^51 to 2^53: the integer
                // nearest to h 10^k / 2^s, that is to p / 2^t for p = h 5^k
                // and t = s - k (from 2 to 25, as p has 55 to 78 bits).
                const Halves p = times_power_of_five(h, k);
                const int width = p.high != 0 ? 64 + std::bit_width(p.high) : std::bit_width(p.low);
                const int t = width - 53 + static_cast<int>(random() % 2);
                const std::uint64_t low = p.low + (std::uint64_t{1} << (t - 1));
                const std::uint64_t high = p.high + (low < p.low ? 1 : 0);
                nearest = (low >> t) | (high << (64 - t));
            } else {
                // M = h 2^s from 2^54 to 2^63: the integer nearest to M / 10^k.
                std::uint64_t power = 1;
                for (int j = 0; j < k; ++j) power *= 10;
                const std::uint64_t m = h << (30 + random() % 9);
                nearest = (m + power / 2) / power;
            }
            for (std::uint64_t w = nearest - 2; w <= nearest + 2; ++w) {
                const std::string digits = std::to_string(w);
                const auto places = static_cast<std::size_t>(k);
                if (quotient) {
                    const bool promised = rounds_once_in_double(digits + "e-" + std::to_string(k), w, k);
                    check(digits + "e-" + std::to_string(k), promised);
                    check(digits.size() > places
                              ? digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places)
                              : "0." + std::string(places - digits.size(), '0') + digits,
                          promised && (digits.size() > places ? digits.size() : 1 + places) <= 19);
                } else {
                    const std::string text = digits + "e" + std::to_string(k);
                    check(text, rounds_once_in_double(text, w, -k));
                    const std::string integer = digits + std::string(places, '0');
                    check(integer, integer.size() <= 19);
                }
            }
        }
        left += mine_left;
        return count;
    });
    std::printf("%llu numbers beside midpoints, %llu of them left to the general path\n",
                static_cast<unsigned long long>(checked), static_cast<unsigned long long>(left.load()));
    failures.report();
}

}  // namespace
}  // namespace translate_points

#include "number_reading.hpp"

#include "short_number.hpp"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace translate_points {
namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The end of the run of digits from p, 8 bytes at a time while 8 are there.
const char* end_of_digits(const char* p, const char* last) {
    using short_numbers::kZeros;
    for (; last - p >= 8; p += 8) {
        const int digits = short_numbers::first_stop(short_numbers::load_word(p) ^ kZeros);
        if (digits < 8) return p + digits;
    }
    while (p != last && is_digit(*p)) ++p;
    return p;
}

// Exponent digits stop counting here; the number is then far outside the
// range of any float, and only its sign still matters.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

}  // namespace

void NumberScanner::reset() {
    state_ = State::kStart;
    record_.negative = false;
    record_.digit_count = 0;
    record_.dropped_nonzero = false;
    record_.point = 0;
    seen_digit_ = false;
    seen_significant_ = false;
    exponent_negative_ = false;
    exponent_ = 0;
    consumed_ = 0;
    tentative_ = 0;
    prefix_size_ = 0;
}

const char* NumberScanner::take_digits(const char* p, const char* last) {
    // A run of digits is found first and then kept whole: this is where long
    // inputs spend their time.
    const bool integer_part = state_ == State::kInteger;
    const char* const start = p;
    if (!seen_significant_) {
        // Leading zeros: before the point they add nothing; after it, each
        // moves the first significant digit one place further right.
        while (p != last && *p == '0') ++p;
        if (!integer_part) record_.point -= p - start;
        seen_significant_ = p != last && is_digit(*p);
    }
    const char* const run = p;
    p = end_of_digits(p, last);
    const auto length = static_cast<std::size_t>(p - run);
    if (integer_part) record_.point += static_cast<std::int64_t>(length);
    const std::size_t kept = std::min(length, DecimalRecord::kKeptDigits - record_.digit_count);
    char* const into = record_.digits.data() + record_.digit_count;
    if (kept <= 8 && record_.digit_count + 8 <= DecimalRecord::kKeptDigits && last - run >= 8) {
        std::memcpy(into, run, 8);  // a short run as one word; what lies past it is no kept digit
    } else {
        std::memcpy(into, run, kept);
    }
    record_.digit_count += static_cast<std::uint32_t>(kept);
    for (const char* q = run + kept; q != p && !record_.dropped_nonzero; ++q) record_.dropped_nonzero = *q != '0';
    seen_digit_ = seen_digit_ || p != start;
    return p;
}

void NumberScanner::end_number() {
    if (state_ == State::kExponent) {
        record_.point += exponent_negative_ ? -exponent_ : exponent_;
    }
    state_ = State::kDone;
}

const char* NumberScanner::take_exponent_digits(const char* p, const char* last) {
    std::int64_t exponent = exponent_;
    for (; p != last && is_digit(*p); ++p) {
        if (exponent < kExponentCap) exponent = exponent * 10 + (*p - '0');
    }
    exponent_ = exponent;
    return p;
}

// The states follow the grammar from left to right, so each case goes on
// into the next; a piece that ends mid-number leaves state_ where the next
// piece resumes.
const char* NumberScanner::feed(const char* first, const char* last) {
    const char* p = first;
    switch (state_) {
    case State::kStart:
        if (p == last) break;
        if (*p == '+' || *p == '-') {
            record_.negative = *p == '-';
            prefix_[prefix_size_++] = *p++;
        }
        state_ = State::kInteger;
        [[fallthrough]];
    case State::kInteger:
        p = take_digits(p, last);
        if (p == last) break;
        state_ = State::kFraction;
        if (*p == '.') prefix_[prefix_size_++] = *p++;
        [[fallthrough]];
    case State::kFraction:
        p = take_digits(p, last);
        if (p == last) break;
        if (!seen_digit_) {
            state_ = State::kFailed;
            break;
        }
        if (*p != 'e' && *p != 'E') {
            end_number();
            break;
        }
        ++p;
        tentative_ = 1;
        state_ = State::kExponentMark;
        [[fallthrough]];
    case State::kExponentMark:
        if (p == last) break;
        if (*p == '+' || *p == '-') {
            exponent_negative_ = *p++ == '-';
            tentative_ = 2;
        }
        state_ = State::kExponentSign;
        [[fallthrough]];
    case State::kExponentSign:
        if (p == last) break;
        if (!is_digit(*p)) {
            end_number();
            break;
        }
        tentative_ = 0;
        state_ = State::kExponent;
        [[fallthrough]];
    case State::kExponent:
        p = take_exponent_digits(p, last);
        if (p != last) end_number();
        break;
    case State::kDone:
    case State::kFailed:
        break;
    }
    consumed_ += static_cast<std::uint64_t>(p - first);
    return p;
}

void NumberScanner::finish() {
    switch (state_) {
    case State::kStart:
        state_ = State::kFailed;
        break;
    case State::kInteger:
    case State::kFraction:
        if (seen_digit_) {
            end_number();
        } else {
            state_ = State::kFailed;
        }
        break;
    case State::kExponentMark:
    case State::kExponentSign:
    case State::kExponent:
        end_number();
        break;
    case State::kDone:
    case State::kFailed:
        break;
    }
}

namespace short_numbers {
namespace {

constexpr int kMaxShortDigits = 19;  // 10^19 - 1 fits in 64 bits

// Appends the run of digits at p to significand, a word at a time, and
// returns its length; a length above limit means the run is too long, and
// significand is of no use then.  Reads at most limit + 8 bytes.
int take_digit_run(const char* p, int limit, std::uint64_t& significand) {
    int count = 0;
    for (;;) {
        const std::uint64_t values = load_word(p + count) ^ kZeros;
        const int n = first_stop(values);
        if (n < 8) {
            significand = significand * kPowersOfTenInt[n] + leading_digits(values, n);
            return count + n;
        }
        significand = significand * 100'000'000 + eight_digits(values);
        count += 8;
        if (count > limit) return count;
    }
}

// Up to 19 digits: a digit run of any length, a word at a time.
ShortNumber read_digit_runs(const char* first) {
    const char* p = first;
    const bool negative = take_sign(p);

    // At most 1 + 27 bytes for the integer part, then 1 + 27 for the
    // fraction: well within kShortNumberWindow.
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

ShortNumber read_beyond_a_word(const char* first) { return read_digit_runs(first); }

ShortNumber read_exponent(const char* mark, std::uint64_t significand, int fraction_digits, bool negative) {
    const char* p = mark + 1;
    const bool exponent_negative = take_sign(p);
    const std::uint64_t values = load_word(p) ^ kZeros;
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
                                  kPowersOfTen[scale][negative])};
}

}  // namespace short_numbers

ScannedNumber scan_number(std::string_view text) {
    NumberScanner scanner;
    scanner.feed(text.data(), text.data() + text.size());
    scanner.finish();
    const bool found = scanner.outcome() == NumberScanner::Outcome::kNumber;
    return {scanner.outcome(), scanner.record(), found ? static_cast<std::size_t>(scanner.length()) : 0};
}

float to_float(const DecimalRecord& record) {
    const float sign = record.negative ? -1.0F : 1.0F;
    if (record.digit_count == 0) return std::copysign(0.0F, sign);

    // value = 0.d1 d2 ... * 10^point with d1 != 0, so 10^(point-1) <= value
    // < 10^point.  Above 10^39 every value overflows; below 10^-46 every
    // value is under half the smallest subnormal (about 7.0e-46).
    if (record.point > 39) return sign * std::numeric_limits<float>::infinity();
    if (record.point < -45) return std::copysign(0.0F, sign);

    std::uint32_t count = record.digit_count;
    if (!record.dropped_nonzero) {
        while (record.digits[count - 1] == '0') --count;  // digits[0] != '0'
    }

    // Fast path: a mantissa of at most 2^24 and a power of ten up to 10^10
    // are both exact floats, so one multiplication or division rounds the
    // exact quotient or product once, as required.
    const std::int64_t exponent10 = record.point - count;
    if (!record.dropped_nonzero && count <= 8 && exponent10 >= -10 && exponent10 <= 10) {
        std::uint32_t mantissa = 0;
        for (std::uint32_t i = 0; i < count; ++i) mantissa = mantissa * 10 + (record.digits[i] - '0');
        if (mantissa <= (1U << 24)) {
            static constexpr float kPowersOfTen[] = {1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F, 1e6F, 1e7F, 1e8F, 1e9F, 1e10F};
            const auto m = static_cast<float>(mantissa);
            const float magnitude = exponent10 >= 0 ? m * kPowersOfTen[exponent10] : m / kPowersOfTen[-exponent10];
            return sign * magnitude;
        }
    }

    // General path: hand the kept digits to fast_float's exact conversion in
    // the record's own form, 0.d1 d2 ... e point (a fraction, which it reads
    // 8 digits at a time).  A dropped nonzero tail is stood in for by one
    // more digit 1: no float and no halfway point between two floats lies
    // between the kept digits and the true value, so both round alike.
    // fast_float gives an infinity for an overflow and a zero for an
    // underflow.
    char text[DecimalRecord::kKeptDigits + 32];
    text[0] = '0';
    text[1] = '.';
    std::memcpy(text + 2, record.digits.data(), count);
    char* out = text + 2 + count;
    if (record.dropped_nonzero) *out++ = '1';
    *out++ = 'e';
    out = std::to_chars(out, text + sizeof text, record.point).ptr;

    float magnitude = 0.0F;
    fast_float::from_chars(text, out, magnitude);
    return std::copysign(magnitude, sign);
}

}  // namespace translate_points

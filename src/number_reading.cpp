#include "number_reading.hpp"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "digit_words.hpp"

namespace translate_points {
namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The end of the run of digits from p, 8 bytes at a time while 8 are there.
const char* end_of_digits(const char* p, const char* last) {
    for (; last - p >= 8; p += 8) {
        const int digits = digit_words::first_stop(digit_words::load_digit_values(p));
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
    exponent_negative_ = false;
    exponent_ = 0;
    consumed_ = 0;
    tentative_ = 0;
}

const char* NumberScanner::take_digits(const char* p, const char* last) {
    // A run of digits is found first and then kept whole: this is where long
    // inputs spend their time.
    const bool integer_part = state_ == State::kInteger;
    const char* const start = p;
    if (record_.digit_count == 0) {
        // Leading zeros: before the point they add nothing; after it, each
        // moves the first significant digit one place further right.
        while (p != last && *p == '0') ++p;
        if (!integer_part) record_.point -= p - start;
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
            record_.negative = *p++ == '-';
        }
        state_ = State::kInteger;
        [[fallthrough]];
    case State::kInteger:
        p = take_digits(p, last);
        if (p == last) break;
        state_ = State::kFraction;
        if (*p == '.') ++p;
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

float to_float(const DecimalRecord& record) {
    const float sign = record.negative ? -1.0F : 1.0F;
    if (record.digit_count == 0) return std::copysign(0.0F, sign);

    // value = 0.d1 d2 ... * 10^point with d1 != 0, so 10^(point-1) <= value
    // < 10^point.  Above 10^39 every value overflows; below 10^-46 every
    // value is under half the smallest subnormal (about 7.0e-46).
    if (record.point > 39) return sign * std::numeric_limits<float>::infinity();
    if (record.point < -45) return std::copysign(0.0F, sign);

    // Trailing zeros add nothing, and fewer digits let fast_float take its
    // own fast path more often.
    std::uint32_t count = record.digit_count;
    if (!record.dropped_nonzero) {
        while (record.digits[count - 1] == '0') --count;  // digits[0] != '0'
    }

    // fast_float's exact conversion, of the kept digits in the record's own
    // form, 0.d1 d2 ... e point (a fraction, which it reads 8 digits at a
    // time).  A dropped nonzero tail is stood in for by one more digit 1: no float and no halfway point between two
    // floats lies between the kept digits and the true value, so both round alike. fast_float gives an infinity for an
    // overflow and a zero for an underflow.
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

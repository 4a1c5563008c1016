// Decimal digits eight at a time: eight bytes read as one word, the bytes
// that hold no digit found with one add, and eight digits turned into their
// number with three multiplications.  Shared by the fast path of number
// reading (short_number.hpp) and the general scanner's digit runs.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace translate_points::digit_words {

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kZeros = std::uint64_t{'0'} * kEveryByte;

// Eight bytes as one word, the first byte lowest, on a machine of either
// byte order.
inline std::uint64_t load_word(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) swapped |= ((word >> (8 * i)) & 0xff) << (56 - 8 * i);
        word = swapped;
    }
    return word;
}

// The digit values of the eight bytes at p: each byte less '0' (by
// exclusive or), so a digit becomes 0 to 9.
inline std::uint64_t load_digit_values(const char* p) { return load_word(p) ^ kZeros; }

// values is a word of digit values; returns the high bit of each byte that
// held no digit, that is, whose value is not below 10.  Adding 0x76 sets the
// high bit of a byte below 0x80 exactly when it is 10 or more, with no carry
// out of it (0x7f + 0x76 is below 0x100); a byte of 0x80 or more (no ASCII
// character) has its high bit set already, but its carry may mark the byte
// above it too.  So every byte that held no digit is marked, and a digit
// only above a byte that is no ASCII character: the first stop, and the
// first after an ASCII stop (the point), are exact, and they are all that
// is asked of it.
constexpr std::uint64_t non_digits(std::uint64_t values) {
    return ((values + (0x76 * kEveryByte)) | values) & (0x80 * kEveryByte);
}

// The index of the first byte that holds no digit, 8 where all do.
inline int first_stop(std::uint64_t values) { return std::countr_zero(non_digits(values)) / 8; }

// The number that eight digit values (0 to 9, one a byte, the first byte
// the first digit) spell: pairs of digits first, then pairs of pairs.
constexpr std::uint64_t eight_digits(std::uint64_t values) {
    values = values * 10 + (values >> 8);  // byte 2i: the pair 10 d(2i) + d(2i+1)
    constexpr std::uint64_t kPairs = 0x000000ff000000ff;
    return (((values & kPairs) * (100 + (1'000'000ULL << 32))) +
            (((values >> 16) & kPairs) * (1 + (10'000ULL << 32)))) >>
           32;
}

// The first n < 8 digit values of values as a number: they become the last
// n bytes of a word of eight digits whose first 8 - n are zeros.  (Two
// shifts, as one of 64 bits would be undefined for n = 0.)
constexpr std::uint64_t leading_digits(std::uint64_t values, std::size_t n) {
    return eight_digits(values << (63 - 8 * n) << 1);
}

// 10^n for n below 8, to append n digits to a number.
constexpr std::uint64_t kIntegerPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000};

}  // namespace translate_points::digit_words

// Printing a single-precision value the way printf("%f") prints it once the
// value is widened to double: fixed-point notation with exactly six digits
// after the decimal point, from the exact binary value rounded to six
// decimals with ties to even, a leading '-' whenever the sign bit is set
// ("-0.000000" included), no '+', no padding and never an exponent.
#pragma once

#include <cstddef>

namespace translate_points {

// The longest text format_fixed6 writes: a sign, the 39 integer digits of
// the largest float, the point and six decimals.
inline constexpr std::size_t kMaxFixed6Length = 1 + 39 + 1 + 6;

// Writes value, which must be finite, at out and returns a pointer past the
// last character written.  out must have room for kMaxFixed6Length bytes;
// bytes beyond the text, within that room, may be overwritten.
char* format_fixed6(float value, char* out);

}  // namespace translate_points

// What printf("%f") prints for a float widened to double: the C library's
// text, the reference for the program's result lines.
#pragma once

#include <cstdio>
#include <string>

namespace translate_points {

inline std::string printed_by_printf(float value) {
    char text[64];
    const int size = std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return {text, static_cast<std::size_t>(size)};
}

}  // namespace translate_points

// The factor of the tests' time limits on a slow machine:
// TRANSLATE_POINTS_TIME_FACTOR, a whole number from 1 to 100, in the
// environment as the tests run.
#pragma once

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace translate_points::tests {

// The factor, or `unset` where the variable is unset or empty; throws where
// it is anything but a whole number from 1 to 100.
inline int time_factor(int unset = 1) {
    const char* text = std::getenv("TRANSLATE_POINTS_TIME_FACTOR");
    if (text == nullptr || *text == '\0') return unset;
    const std::string_view value(text);
    int factor = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), factor);
    if (error != std::errc() || end != value.data() + value.size() || factor < 1 || factor > 100) {
        throw std::runtime_error("TRANSLATE_POINTS_TIME_FACTOR is \"" + std::string(value) +
                                 "\": it must be a whole number from 1 to 100, or unset");
    }
    return factor;
}

}  // namespace translate_points::tests

// A number scanned from a whole text at once, for the tests and fuzzers,
// which hold their texts whole (the reader feeds the scanner in pieces).
#pragma once

#include <cstddef>
#include <string_view>

#include "number_reading.hpp"

namespace translate_points {

struct ScannedNumber {
    NumberScanner::Outcome outcome;
    DecimalRecord record;
    std::size_t length;  // characters of the number; 0 when there is none
};

// Scans the number at the very front of text (no white space is skipped).
inline ScannedNumber scan_number(std::string_view text) {
    NumberScanner scanner;
    scanner.feed(text.data(), text.data() + text.size());
    scanner.finish();
    const bool found = scanner.outcome() == NumberScanner::Outcome::kNumber;
    return {scanner.outcome(), scanner.record(), found ? static_cast<std::size_t>(scanner.length()) : 0};
}

}  // namespace translate_points

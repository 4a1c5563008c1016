// The dialogue's texts as a run prints them, made of the program's own
// constants (src/translation_dialogue.hpp): what the tests and the fuzzer
// expect to see.  (The shell scripts take them from tests/dialogue.txt,
// through tests/dialogue_texts.sh; a unit test holds it to the program.)
#pragma once

#include <string>

#include "translation_dialogue.hpp"

namespace translate_points::dialogue_texts {

// Before the offset pair is read.
inline const std::string kOpening = std::string(kCreditBanner) + std::string(kInputPrompt);
// After it.
inline const std::string kAcknowledgement = std::string(kThankYou) + std::string(kCoordinatesRequest);
// After each result line.
inline const std::string kHeader(kCoordinatesHeader);

// The result line of x and y, as printf's "%f" prints them, and the header
// after it.
inline std::string result(const std::string& x, const std::string& y) {
    return std::string(kResultBeforeX) + x + std::string(kResultBeforeY) + y + std::string(kResultEnd) + kHeader;
}

}  // namespace translate_points::dialogue_texts

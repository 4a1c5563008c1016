// Number reading on arbitrary bytes: the scan takes the same characters
// whether it gets them whole or in pieces, takes just what the C
// library's strtof takes where strtof reads the same grammar, and converts
// them to the very value strtof gives; and the fast path, where it takes a
// number, ends it and values it as the general path does, below 10^19.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "number_reading.hpp"
#include "scan_number.hpp"
#include "short_number.hpp"

using translate_points::NumberScanner;
using translate_points::scan_number;
using translate_points::to_float;

namespace {

// strtof reads more than decimal numbers: leading white space, "inf",
// "nan" and hexadecimal.  Texts that start so are left out of the
// comparison with it.
// The text holds no NUL byte, so strchr finds only the listed characters.
bool strtof_reads_the_same_grammar(const std::string& text) {
    std::size_t i = 0;
    if (text.empty()) return true;
    if (std::strchr(" \t\n\r\v\f", text[0]) != nullptr) return false;
    if (text[0] == '+' || text[0] == '-') i = 1;
    if (i < text.size() && std::strchr("iInN", text[i]) != nullptr) return false;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto whole = scan_number(text);
    if (whole.length > size) std::abort();
    if (whole.outcome == NumberScanner::Outcome::kNoNumber && whole.length != 0) std::abort();

    // The same bytes handed over in pieces, of the sizes the first bytes
    // give in turn (the first piece may be empty).
    NumberScanner pieces;
    const char* p = text.data();
    const char* const last = text.data() + size;
    for (std::size_t i = 0; !pieces.done() && p != last; ++i) {
        const std::size_t piece = i < size ? std::size_t{data[i]} % 9 + (i == 0 ? 0 : 1) : size;
        p = pieces.feed(p, p + std::min<std::size_t>(piece, static_cast<std::size_t>(last - p)));
    }
    pieces.finish();
    if (pieces.outcome() != whole.outcome) std::abort();
    const bool found = whole.outcome == NumberScanner::Outcome::kNumber;
    if (found && pieces.length() != whole.length) std::abort();
    const float value = found ? to_float(whole.record) : 0.0F;
    if (found && std::bit_cast<std::uint32_t>(to_float(pieces.record())) != std::bit_cast<std::uint32_t>(value)) {
        std::abort();
    }

    // The fast path, on the bytes followed by NULs to fill its window.
    std::vector<char> window(size + translate_points::kShortNumberWindow, '\0');
    std::copy_n(text.data(), size, window.data());
    const auto fast = translate_points::read_short_number(window.data());
    if (fast.end != nullptr) {
        if (!found || static_cast<std::size_t>(fast.end - window.data()) != whole.length) std::abort();
        if (std::bit_cast<std::uint32_t>(fast.value) != std::bit_cast<std::uint32_t>(value)) std::abort();
        // The dialogue adds a short number to a finite float unchecked.
        if (!(std::fabs(static_cast<double>(fast.value)) < 1e19)) std::abort();
    }

    // strtof as the reference: the text must be NUL-free for it.
    const std::string c_text = text.substr(0, text.find('\0'));
    if (!strtof_reads_the_same_grammar(c_text)) return 0;
    char* end = nullptr;
    const float reference = std::strtof(c_text.c_str(), &end);
    const auto reference_length = static_cast<std::size_t>(end - c_text.c_str());
    const auto ours = scan_number(c_text);
    if (ours.length != reference_length) std::abort();
    if (ours.outcome == NumberScanner::Outcome::kNumber &&
        std::bit_cast<std::uint32_t>(to_float(ours.record)) != std::bit_cast<std::uint32_t>(reference)) {
        std::abort();
    }
    return 0;
}

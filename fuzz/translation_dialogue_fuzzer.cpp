// The whole dialogue over memory on arbitrary bytes.  Its screen must be
// exactly what a simple line-by-line model of the dialogue predicts: only
// the fixed texts and a result line, printed as printf prints it, for every
// complete pair of usable lines; and the exit status must agree.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "number_reading.hpp"
#include "translation_dialogue.hpp"

namespace tp = translate_points;

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string printed(float value) {
    char text[64];
    return {text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%f", static_cast<double>(value)))};
}

struct Expected {
    std::string screen;
    int status;
};

// One value per line that holds anything but white space; a line is usable
// when it starts with a number whose sum with the value's offset is finite.
Expected model(std::string_view input) {
    Expected expected{std::string(tp::kCreditBanner) + std::string(tp::kInputPrompt), 0};
    float values[4] = {};
    int awaited = 0;  // 0 offset x, 1 offset y, 2 x, 3 y
    while (!input.empty()) {
        const std::size_t line_end = input.find('\n');
        std::string_view line = input.substr(0, line_end);
        input.remove_prefix(line_end == std::string_view::npos ? input.size() : line_end + 1);
        while (!line.empty() && is_space(line.front())) line.remove_prefix(1);
        if (line.empty()) continue;
        const auto scanned = tp::scan_number(line);
        if (scanned.outcome != tp::NumberScanner::Outcome::kNumber) continue;
        const float value = tp::to_float(scanned.record);
        const float offset = awaited >= 2 ? values[awaited - 2] : 0.0F;
        if (!std::isfinite(value) || !std::isfinite(value + offset)) continue;
        values[awaited] = value;
        if (awaited == 1) {
            expected.screen += std::string(tp::kThankYou) + std::string(tp::kCoordinatesRequest);
        } else if (awaited == 3) {
            expected.screen += "X = " + printed(values[2] + values[0]) + " Y= " + printed(values[3] + values[1]) +
                               " \n" + std::string(tp::kCoordinatesHeader);
        }
        awaited = awaited == 3 ? 2 : awaited + 1;
    }
    expected.status = awaited == 1 || awaited == 3 ? 1 : 0;
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 16;  // the first byte picks how input arrives
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    tp::MemorySource keyboard(input, chunk);
    tp::MemorySink screen;
    tp::MemorySink diagnostics;
    const int status = tp::run_translation_dialogue(keyboard, screen, diagnostics);

    const Expected expected = model(input);
    if (screen.text != expected.screen || status != expected.status) std::abort();
    // Every message is one printable line.
    for (const char c : diagnostics.text) {
        if (c != '\n' && (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)) std::abort();
    }
    return 0;
}

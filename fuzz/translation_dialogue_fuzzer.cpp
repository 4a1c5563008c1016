// The whole dialogue over memory on arbitrary bytes.  Its output must be
// exactly what a simple line-by-line model of the dialogue predicts: only
// the fixed texts and a result line, printed as printf prints it, for every
// complete pair of usable lines; the exit status must agree, and so must
// the line, value and reason of every message about a refused line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue_texts.hpp"
#include "memory_console.hpp"
#include "number_reading.hpp"
#include "printf_reference.hpp"
#include "scan_number.hpp"
#include "translation_dialogue.hpp"

namespace tp = translate_points;

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

struct Expected {
    std::string output;
    std::string message_lines;  // "line N: value: reason" of each refused line, one a line
    int status;
};

// Cuts the next line off input: lines end at LF, CR LF or a lone CR.
std::string_view next_line(std::string_view& input) {
    const std::size_t end = input.find_first_of("\r\n");
    const std::string_view line = input.substr(0, end);
    std::size_t rest = end == std::string_view::npos ? input.size() : end + 1;
    if (end != std::string_view::npos && input[end] == '\r' && rest < input.size() && input[rest] == '\n') ++rest;
    input.remove_prefix(rest);
    return line;
}

// One value per line that holds anything but white space; a line is usable
// when it starts with a number whose sum with the value's offset is finite.
Expected model(std::string_view input) {
    static constexpr const char* kNames[] = {"offset x", "offset y", "x", "y"};
    Expected expected{tp::dialogue_texts::kOpening, "", 0};
    if (input.starts_with("\xef\xbb\xbf")) input.remove_prefix(3);
    float values[4] = {};
    int awaited = 0;  // 0 offset x, 1 offset y, 2 x, 3 y
    std::uint64_t line_number = 0;
    while (!input.empty()) {
        std::string_view line = next_line(input);
        ++line_number;
        while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
        if (line.empty()) continue;
        const auto refuse = [&](const char* reason) {
            expected.message_lines +=
                "line " + std::to_string(line_number) + ": " + kNames[awaited] + ": " + reason + "\n";
        };
        const auto scanned = tp::scan_number(line);
        if (scanned.outcome != tp::NumberScanner::Outcome::kNumber) {
            refuse("not a number");
            continue;
        }
        const float value = tp::to_float(scanned.record);
        const float offset = awaited >= 2 ? values[awaited - 2] : 0.0F;
        if (!std::isfinite(value) || !std::isfinite(value + offset)) {
            refuse(std::isfinite(value) ? "translated value out of range" : "out of range");
            continue;
        }
        values[awaited] = value;
        if (awaited == 1) {
            expected.output += tp::dialogue_texts::kAcknowledgement;
        } else if (awaited == 3) {
            expected.output += tp::dialogue_texts::result(tp::printed_by_printf(values[2] + values[0]),
                                                          tp::printed_by_printf(values[3] + values[1]));
        }
        awaited = awaited == 3 ? 2 : awaited + 1;
    }
    expected.status = awaited == 1 || awaited == 3 ? 1 : 0;
    return expected;
}

// The "line N: value: reason" part of each message about a line.
std::string message_lines(const std::string& messages) {
    static constexpr std::string_view kPrefix = "translate-points: line ";
    std::string lines;
    std::size_t start = 0;
    while (start < messages.size()) {
        const std::size_t end = messages.find('\n', start);
        const std::string_view message(messages.data() + start, end - start);
        start = end + 1;
        if (!message.starts_with(kPrefix)) continue;
        const std::size_t quote = message.find(": \"");
        lines += std::string(message.substr(kPrefix.size() - 5, quote - (kPrefix.size() - 5))) + "\n";
    }
    return lines;
}

// The first bytes say how the input arrives: the capacities of the reader's
// and the writer's buffers (small ones, so that their ends fall everywhere,
// or the program's own), and the sizes of the pieces the reads hand over,
// in turn.
constexpr std::size_t kHeaderSize = 5;

std::size_t reader_capacity(std::uint8_t byte) {
    return (byte & 0x80) != 0 ? tp::ConsoleReader::kCapacity : tp::ConsoleReader::kMinCapacity + byte % 130;
}

std::size_t writer_capacity(std::uint8_t byte) {
    return byte == 0xff ? tp::ConsoleWriter::kCapacity : tp::ConsoleWriter::kMinCapacity + byte;
}

std::size_t piece_size(std::uint8_t byte) { return byte == 0 ? std::size_t{1} << 16 : byte; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) return 0;
    const tp::BufferCapacities capacities{reader_capacity(data[0]), writer_capacity(data[1])};
    const std::vector<std::size_t> pieces = {piece_size(data[2]), piece_size(data[3]), piece_size(data[4])};
    const std::string input(reinterpret_cast<const char*>(data) + kHeaderSize, size - kHeaderSize);

    tp::MemorySource source(input, pieces);
    tp::MemorySink output;
    tp::MemorySink diagnostics;
    const int status = tp::run_translation_dialogue(source, output, diagnostics, capacities);

    const Expected expected = model(input);
    if (output.text != expected.output || status != expected.status) std::abort();
    if (message_lines(diagnostics.text) != expected.message_lines) std::abort();
    // Every message is one printable line.
    for (const char c : diagnostics.text) {
        if (c != '\n' && (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)) std::abort();
    }
    return 0;
}

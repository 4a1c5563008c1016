#include "translation_dialogue.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "number_format.hpp"

namespace translate_points {
namespace {

// The four values the dialogue reads, in the words of its messages.
enum class AwaitedValue { kOffsetX, kOffsetY, kInputX, kInputY };

std::string_view name_of(AwaitedValue value) {
    switch (value) {
    case AwaitedValue::kOffsetX:
        return "offset x";
    case AwaitedValue::kOffsetY:
        return "offset y";
    case AwaitedValue::kInputX:
        return "x";
    case AwaitedValue::kInputY:
        return "y";
    }
    return "?";
}

// The input ended where this value was awaited.
struct InputEnded {
    AwaitedValue awaited;
};

// Text from the input as it may be shown on a terminal: in double quotes,
// printable ASCII as it is, every other byte (and the quote and backslash)
// escaped, so nothing typed or piped in can drive the terminal.
std::string quoted(const Excerpt& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text.bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    out += '"';
    if (text.truncated) out += "...";
    return out;
}

// Messages to the user, one line each, on the diagnostics stream.
class Reporter {
public:
    Reporter(ConsoleReader& reader, ConsoleWriter& screen, ByteSink& diagnostics)
        : reader_(reader), screen_(screen), diagnostics_(diagnostics) {}

    // Delivers the dialogue's output so far first, so that on a shared
    // terminal the message stands where it belongs.
    void report(std::string_view message) {
        screen_.flush();
        report_without_flush(message);
    }

    void report_without_flush(std::string_view message) {
        std::string line = "translate-points: ";
        line += message;
        line += '\n';
        write_to_diagnostics(line);
    }

    // Where typing at a terminal ended inside a line, the cursor stands
    // after its echo: one line end, so that whatever comes next, a text of
    // the dialogue or a message, starts on a line of its own.  It goes on
    // the screen where that is a terminal (a message follows what the screen
    // holds), else with the messages.
    void leave_typed_line() {
        if (left_typed_line_ || !reader_.ended_inside_typed_line()) return;
        left_typed_line_ = true;
        if (screen_.is_terminal()) {
            screen_.write("\n");
        } else if (diagnostics_.is_terminal()) {
            write_to_diagnostics("\n");
        }
    }

    // Ends the messages; returns whether every one of them was delivered.
    bool close() {
        try {
            diagnostics_.close();
        } catch (const IoError&) {
            lost_message_ = true;
        }
        return !lost_message_;
    }

private:
    void write_to_diagnostics(std::string_view text) {
        try {
            diagnostics_.write_all(text);
        } catch (const IoError&) {
            // Nowhere is left to tell of it; the exit status will.
            lost_message_ = true;
        }
    }

    ConsoleReader& reader_;
    ConsoleWriter& screen_;
    ByteSink& diagnostics_;
    bool left_typed_line_ = false;
    bool lost_message_ = false;
};

// Number entry: reads a value, and asks for it again, after a message, as
// long as the line read cannot serve as that value.
class NumberEntry {
    using Found = ConsoleReader::Reading::Found;

public:
    NumberEntry(ConsoleReader& reader, Reporter& reporter) : reader_(reader), reporter_(reporter) {}

    // A read of value, through keyboard, whose sum with addend stays
    // finite.  Nearly every read of the translation cycle ends at its first
    // line: no sum with a short number overflows, and no read of one meets
    // the end of the input.
    float read(ConsoleReader::Cursor& keyboard, AwaitedValue value, float addend = 0.0F) {
        const ConsoleReader::Reading reading = keyboard.read_number();
        if (reading.found == Found::kShortNumber) return reading.value;
        keyboard.hand_over();
        const float served = read_again_unless_served(value, addend, reading);
        keyboard.take_back();
        return served;
    }

private:
    // The rest of read, for any other reading, by the reader itself: a
    // number that serves, or a line reported and dropped, and the value
    // read again.
    float read_again_unless_served(AwaitedValue value, float addend, ConsoleReader::Reading first) {
        for (ConsoleReader::Reading reading = first;; reading = reader_.read_number()) {
            if (reading.found == Found::kShortNumber) return reading.value;
            reporter_.leave_typed_line();
            switch (reading.found) {
            case Found::kEndOfInput:
                throw InputEnded{value};
            case Found::kNoNumber:
                refuse(value, reading, "not a number");
                continue;
            case Found::kShortNumber:
            case Found::kNumber:
                break;
            }
            if (std::isfinite(reading.value) && std::isfinite(reading.value + addend)) return reading.value;
            refuse(value, reading, std::isfinite(reading.value) ? "translated value out of range" : "out of range");
        }
    }

    // Drops the line just read, and says why.
    void refuse(AwaitedValue value, const ConsoleReader::Reading& reading, std::string_view reason) {
        const ConsoleReader::RefusedLine refused = reader_.drop_refused_line(reading);
        reporter_.leave_typed_line();
        std::string message = "line " + std::to_string(refused.line) + ": ";
        message += name_of(value);
        message += ": ";
        message += reason;
        message += ": ";
        message += quoted(refused.text);
        reporter_.report(message);
    }

    ConsoleReader& reader_;
    Reporter& reporter_;
};

// The dialogue itself.  It has no end of its own: it ends when the input
// does (InputEnded) or the console fails (IoError).
//
// (hot: GCC takes a call of a function that never returns for a cold path,
// as that of abort is, and would compile this one for size, dividing by
// constants with the divide instruction; every point passes through the
// translation cycle below.)
[[noreturn, gnu::hot]] void converse(ConsoleReader& reader, ConsoleWriter& screen, NumberEntry& entry) {
    ConsoleReader::Cursor keyboard(reader);
    screen.write(kCreditBanner);
    screen.write(kInputPrompt);

    const float offset_x = entry.read(keyboard, AwaitedValue::kOffsetX);
    keyboard.discard_step();
    const float offset_y = entry.read(keyboard, AwaitedValue::kOffsetY);
    keyboard.discard_step();

    screen.write(kThankYou);
    screen.write(kCoordinatesRequest);

    // The translation cycle.
    for (;;) {
        keyboard.discard_step();
        float input_x = entry.read(keyboard, AwaitedValue::kInputX, offset_x);
        keyboard.discard_step();
        float input_y = entry.read(keyboard, AwaitedValue::kInputY, offset_y);
        input_x += offset_x;
        input_y += offset_y;
        print_result_line(screen, input_x, input_y);
        screen.write(kCoordinatesHeader);
    }
}

char* copy(std::string_view text, char* out) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

void print_result_line(ConsoleWriter& screen, float translated_x, float translated_y) {
    static constexpr std::string_view kBeforeX = "X = ";
    static constexpr std::string_view kBeforeY = " Y= ";
    static constexpr std::string_view kLineEnd = " \n";
    constexpr std::size_t kMaxLength = kBeforeX.size() + kBeforeY.size() + kLineEnd.size() + 2 * kMaxFixed6Length;
    static_assert(kMaxLength <= ConsoleWriter::kMinCapacity);
    char* out = screen.reserve(kMaxLength);
    out = copy(kBeforeX, out);
    out = format_fixed6(translated_x, out);
    out = copy(kBeforeY, out);
    out = format_fixed6(translated_y, out);
    out = copy(kLineEnd, out);
    screen.commit(out);
}

int run_translation_dialogue(ByteSource& input, ByteSink& output, ByteSink& diagnostics, BufferCapacities capacities) {
    ConsoleWriter screen(output, capacities.output);
    ConsoleReader reader(input, screen, capacities.input);
    Reporter reporter(reader, screen, diagnostics);
    NumberEntry entry(reader, reporter);

    int status = 0;
    try {
        try {
            converse(reader, screen, entry);
        } catch (const InputEnded& ended) {
            if (ended.awaited == AwaitedValue::kOffsetY || ended.awaited == AwaitedValue::kInputY) {
                reporter.report("input ended before " + std::string(name_of(ended.awaited)) +
                                ": the pair is incomplete");
                status = 1;
            }
        }
        // A write that failed may be told only now.
        screen.close();
    } catch (const IoError& error) {
        status = 1;
        switch (error.kind) {
        case IoError::Kind::kReaderGone:
            break;  // no error to report
        case IoError::Kind::kWrite:
            reporter.report_without_flush("write error: " + error.reason);
            break;
        case IoError::Kind::kRead:
            try {
                screen.close();
            } catch (const IoError&) {
                // The read error is the one to report.
            }
            reporter.report_without_flush("read error: " + error.reason);
            break;
        }
    }
    return reporter.close() ? status : 1;
}

}  // namespace translate_points

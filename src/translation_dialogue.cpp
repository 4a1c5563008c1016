#include "translation_dialogue.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "number_format.hpp"

namespace translate_points {
namespace {

enum class Value { kOffsetX, kOffsetY, kInputX, kInputY };

std::string_view name_of(Value value) {
    switch (value) {
    case Value::kOffsetX:
        return "offset x";
    case Value::kOffsetY:
        return "offset y";
    case Value::kInputX:
        return "x";
    case Value::kInputY:
        return "y";
    }
    return "?";
}

// The input ended where this value was awaited.
struct InputEnded {
    Value awaited;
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
    Reporter(ConsoleReader& keyboard, ConsoleWriter& screen, ByteSink& diagnostics)
        : keyboard_(keyboard), screen_(screen), diagnostics_(diagnostics) {}

    // Delivers the dialogue's output so far first, so that on a shared
    // terminal the message stands where it belongs.
    void report(std::string_view message) {
        screen_.flush();
        report_alone(message);
    }

    void report_alone(std::string_view message) {
        std::string line;
        // Where typing ended inside a line, the cursor stands after it.
        if (keyboard_.ended_inside_typed_line() && !left_typed_line_) {
            line += '\n';
            left_typed_line_ = true;
        }
        line += "translate-points: ";
        line += message;
        line += '\n';
        try {
            diagnostics_.write_all(line);
        } catch (const IoError&) {
            // Nowhere is left to tell of it.
        }
    }

private:
    ConsoleReader& keyboard_;
    ConsoleWriter& screen_;
    ByteSink& diagnostics_;
    bool left_typed_line_ = false;
};

// Number entry: reads a value, and asks for it again, after a message, as
// long as the line read cannot serve as that value.
class NumberEntry {
public:
    NumberEntry(ConsoleReader& keyboard, Reporter& reporter) : keyboard_(keyboard), reporter_(reporter) {}

    // A read of value whose sum with addend stays finite.
    float read(Value value, float addend = 0.0F) {
        for (;;) {
            switch (keyboard_.read_number()) {
            case ConsoleReader::Token::kEndOfInput:
                throw InputEnded{value};
            case ConsoleReader::Token::kNoNumber:
                refuse(value, "not a number", keyboard_.discard_unreadable());
                continue;
            case ConsoleReader::Token::kNumber:
                break;
            }
            const float number = keyboard_.number();
            if (keyboard_.number_is_short() || (std::isfinite(number) && std::isfinite(number + addend))) {
                return number;
            }
            refuse(value, std::isfinite(number) ? "translated value out of range" : "out of range",
                   keyboard_.number_text());
            keyboard_.discard_step();
        }
    }

    float discard_then_read(Value value, float addend = 0.0F) {
        if (keyboard_.take_next_line_number()) return keyboard_.number();  // short: never refused
        keyboard_.discard_step();
        return read(value, addend);
    }

private:
    void refuse(Value value, std::string_view reason, const Excerpt& text) {
        std::string message = "line " + std::to_string(keyboard_.token_line()) + ": ";
        message += name_of(value);
        message += ": ";
        message += reason;
        message += ": ";
        message += quoted(text);
        reporter_.report(message);
    }

    ConsoleReader& keyboard_;
    Reporter& reporter_;
};

// The dialogue itself.  It has no end of its own: it ends when the input
// does (InputEnded) or the console fails (IoError).  (Marked hot: GCC
// takes the call of a function that never returns for a cold path, as that
// of abort is, and would compile this one for size, dividing by constants
// with the slow divide instruction; every point passes through the
// translation cycle below.)
[[noreturn, gnu::hot]] void converse(ConsoleReader& keyboard, ConsoleWriter& screen, NumberEntry& entry) {
    screen.write(kCreditBanner);
    screen.write(kInputPrompt);

    const float offset_x = entry.read(Value::kOffsetX);
    const float offset_y = entry.discard_then_read(Value::kOffsetY);
    keyboard.discard_step();

    screen.write(kThankYou);
    screen.write(kCoordinatesRequest);

    // The translation cycle.
    for (;;) {
        float input_x = entry.discard_then_read(Value::kInputX, offset_x);
        float input_y = entry.discard_then_read(Value::kInputY, offset_y);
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
    char* out = screen.reserve(kBeforeX.size() + kBeforeY.size() + kLineEnd.size() + 2 * kMaxFixed6Length);
    out = copy(kBeforeX, out);
    out = format_fixed6(translated_x, out);
    out = copy(kBeforeY, out);
    out = format_fixed6(translated_y, out);
    out = copy(kLineEnd, out);
    screen.commit(out);
}

int run_translation_dialogue(ByteSource& keyboard_bytes, ByteSink& screen_bytes, ByteSink& diagnostics) {
    ConsoleWriter screen(screen_bytes);
    ConsoleReader keyboard(keyboard_bytes, screen);
    Reporter reporter(keyboard, screen, diagnostics);
    NumberEntry entry(keyboard, reporter);

    int status = 0;
    try {
        try {
            converse(keyboard, screen, entry);
        } catch (const InputEnded& ended) {
            if (ended.awaited == Value::kOffsetY || ended.awaited == Value::kInputY) {
                reporter.report("input ended before " + std::string(name_of(ended.awaited)) +
                                ": the pair is incomplete");
                status = 1;
            }
        }
        screen.flush();
    } catch (const IoError& error) {
        switch (error.kind) {
        case IoError::Kind::kReaderGone:
            break;  // no error to report
        case IoError::Kind::kWrite:
            reporter.report_alone("write error: " + error.reason);
            break;
        case IoError::Kind::kRead:
            try {
                screen.flush();
            } catch (const IoError&) {
                // The read error is the one to report.
            }
            reporter.report_alone("read error: " + error.reason);
            break;
        }
        return 1;
    }
    return status;
}

}  // namespace translate_points

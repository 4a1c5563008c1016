#include "translation_dialogue.hpp"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "excerpt.hpp"
#include "number_format.hpp"
#include "typed_line.hpp"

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

// The input as the dialogue waits for it: the output so far is shown before
// each wait, so that a person at a terminal sees every prompt and result
// before typing, and what each read delivered is told to the typed line.
class InputAfterOutput final : public ByteSource {
public:
    InputAfterOutput(ByteSource& input, ConsoleWriter& output, TypedLine& typed_line)
        : input_(input), output_(output), typed_line_(typed_line) {}

    std::size_t read_some(char* into, std::size_t capacity) override {
        output_.flush();
        const std::size_t got = input_.read_some(into, capacity);
        typed_line_.delivered({into, got});
        return got;
    }

private:
    ByteSource& input_;
    ConsoleWriter& output_;
    TypedLine& typed_line_;
};

// Messages to the user, one line each, on the diagnostics stream.
class Reporter {
public:
    Reporter(ConsoleWriter& output, ByteSink& diagnostics) : output_(output), diagnostics_(diagnostics) {}

    // Delivers the dialogue's output so far first, so that on a shared
    // terminal the message stands where it belongs.
    void report(std::string_view message) {
        output_.flush();
        report_without_flush(message);
    }

    void report_without_flush(std::string_view message) {
        std::string line = "translate-points: ";
        line += message;
        line += '\n';
        try {
            diagnostics_.write_all(line);
        } catch (const IoError&) {
            // Nowhere is left to tell of it; the exit status will.
            lost_message_ = true;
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
    ConsoleWriter& output_;
    ByteSink& diagnostics_;
    bool lost_message_ = false;
};

// Number entry: reads a value, and asks for it again, after a message, as
// long as the line read cannot serve as that value.
class NumberEntry {
    using Found = ConsoleReader::Reading::Found;

public:
    NumberEntry(ConsoleReader& reader, Reporter& reporter) : reader_(reader), reporter_(reporter) {}

    // A read of value, from place, whose sum with addend stays finite; none
    // where the input ends first.  Nearly every read of the translation
    // cycle is the usual one: no sum with its number, below 10^19,
    // overflows, and it never meets the end of the input.
    std::optional<float> read(InputPlace& place, AwaitedValue value, float addend = 0.0F) {
        const ShortNumber usual = ConsoleReader::read_usual_number(place);
        if (usual.end != nullptr) return usual.value;
        const Entered entered = read_until_served(place, value, addend);
        place = entered.place;
        return entered.value;
    }

private:
    struct Entered {
        std::optional<float> value;
        InputPlace place;
    };

    // The rest of read, by the reader's own read: a number that serves, or
    // a line reported and dropped, and the value read again.
    Entered read_until_served(InputPlace place, AwaitedValue value, float addend) {
        for (;;) {
            const ConsoleReader::Reading reading = reader_.read_number(place);
            switch (reading.found) {
            case Found::kNumberBelow1e19:
                return {reading.value, reading.place};
            case Found::kEndOfInput:
                return {std::nullopt, reading.place};
            case Found::kNoNumber:
                place = refuse(value, reading, "not a number");
                continue;
            case Found::kNumber:
                break;
            }
            if (std::isfinite(reading.value) && std::isfinite(reading.value + addend)) {
                return {reading.value, reading.place};
            }
            place =
                refuse(value, reading, std::isfinite(reading.value) ? "translated value out of range" : "out of range");
        }
    }

    // Drops the line just read, and says why; returns where reading stands
    // after it.
    InputPlace refuse(AwaitedValue value, const ConsoleReader::Reading& reading, std::string_view reason) {
        const ConsoleReader::RefusedLine refused = reader_.drop_refused_line(reading);
        std::string message = "line " + std::to_string(refused.line) + ": ";
        message += name_of(value);
        message += ": ";
        message += reason;
        message += ": ";
        message += quoted(refused.text);
        // At a terminal the dialogue shows no prompt again: the message says
        // what it waits for.
        message += "; waiting for ";
        message += name_of(value);
        message += " again";
        reporter_.report(message);
        return refused.place;
    }

    ConsoleReader& reader_;
    Reporter& reporter_;
};

char* copy(std::string_view text, char* out) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Steps d and e of the translation cycle: the result line, "X = %f Y= %f \n",
// each value printed as printf's "%f" prints it, and the header for the next
// pair after it, in one reservation of room, as every point passes here.
void print_result_line_and_header(ConsoleWriter& output, float translated_x, float translated_y) {
    constexpr std::size_t kMaxLength = kResultBeforeX.size() + kResultBeforeY.size() + kResultEnd.size() +
                                       2 * kMaxFixed6Length + kCoordinatesHeader.size();
    static_assert(kMaxLength <= ConsoleWriter::kMinCapacity);
    char* out = output.reserve(kMaxLength);
    out = copy(kResultBeforeX, out);
    out = format_fixed6(translated_x, out);
    out = copy(kResultBeforeY, out);
    out = format_fixed6(translated_y, out);
    out = copy(kResultEnd, out);
    out = copy(kCoordinatesHeader, out);
    output.commit(out);
}

// Whether a read met the end of the input, as it does once a run, after any
// number of points: the cycle is expected to go on.
bool ended(const std::optional<float>& read) { return __builtin_expect_with_probability(!read, 0, 0.9999999); }

// The dialogue itself, until the input ends: returns the value it was
// waiting for then.  (A failing console ends it by IoError.)
AwaitedValue converse(const ConsoleReader& reader, ConsoleWriter& output, NumberEntry& entry) {
    InputPlace place = reader.start();
    output.write(kCreditBanner);
    output.write(kInputPrompt);

    const std::optional<float> offset_x = entry.read(place, AwaitedValue::kOffsetX);
    if (ended(offset_x)) return AwaitedValue::kOffsetX;
    discard_step(place);
    const std::optional<float> offset_y = entry.read(place, AwaitedValue::kOffsetY);
    if (ended(offset_y)) return AwaitedValue::kOffsetY;
    discard_step(place);

    output.write(kThankYou);
    output.write(kCoordinatesRequest);

    // The translation cycle.
    for (;;) {
        discard_step(place);
        std::optional<float> input_x = entry.read(place, AwaitedValue::kInputX, *offset_x);
        if (ended(input_x)) return AwaitedValue::kInputX;
        discard_step(place);
        std::optional<float> input_y = entry.read(place, AwaitedValue::kInputY, *offset_y);
        if (ended(input_y)) return AwaitedValue::kInputY;
        *input_x += *offset_x;
        *input_y += *offset_y;
        print_result_line_and_header(output, *input_x, *input_y);
    }
}

}  // namespace

int run_translation_dialogue(ByteSource& input, ByteSink& output, ByteSink& diagnostics, BufferCapacities capacities) {
    TypedLine typed_line(input.echoing_terminal());
    AfterTypedLine output_sink(output, typed_line);
    AfterTypedLine diagnostics_sink(diagnostics, typed_line);
    ConsoleWriter writer(output_sink, capacities.output);
    InputAfterOutput waited_input(input, writer, typed_line);
    ConsoleReader reader(waited_input, capacities.input);
    Reporter reporter(writer, diagnostics_sink);
    NumberEntry entry(reader, reporter);

    int status = 0;
    std::optional<IoError> failure;
    try {
        const AwaitedValue awaited = converse(reader, writer, entry);
        if (awaited == AwaitedValue::kOffsetY || awaited == AwaitedValue::kInputY) {
            reporter.report("input ended before " + std::string(name_of(awaited)) + ": the pair is incomplete");
            status = 1;
        }
    } catch (const IoError& error) {
        failure = error;
    }

    // The one end, however the dialogue ended: the output closed, unless a
    // write to it has failed already (a write that failed may be told only
    // now), the first failure told, and the messages closed.
    if (!failure || failure->kind == IoError::Kind::kRead) {
        try {
            writer.close();
        } catch (const IoError& error) {
            if (!failure) failure = error;  // else the read error is the one to tell
        }
    }
    if (failure) {
        status = 1;
        if (failure->kind == IoError::Kind::kWrite) reporter.report_without_flush("write error: " + failure->reason);
        if (failure->kind == IoError::Kind::kRead) reporter.report_without_flush("read error: " + failure->reason);
    }
    return reporter.close() ? status : 1;
}

}  // namespace translate_points

#include "translation_dialogue.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogue_texts.hpp"
#include "memory_console.hpp"
#include "printf_reference.hpp"

namespace translate_points {
namespace {

using dialogue_texts::kAcknowledgement;
using dialogue_texts::kOpening;
using dialogue_texts::result;

struct Transcript {
    std::string output;
    std::string messages;
    int status;
};

// One input, handed over in pieces of the sizes given, in turn, through
// buffers of the capacities given.
struct Delivery {
    std::string input;
    std::vector<std::size_t> pieces;
    BufferCapacities capacities;
    std::string label;
};

Transcript run(const Delivery& delivery) {
    MemorySource input(delivery.input, delivery.pieces);
    MemorySink output;
    MemorySink diagnostics;
    const int status = run_translation_dialogue(input, output, diagnostics, delivery.capacities);
    return {output.text, diagnostics.text, status};
}

Transcript run(const std::string& input) { return run({input, {1 << 16}, {}, ""}); }

// Blank lines after the input, which change no transcript: with them every
// number but those at the end of a read has the bytes the fast path reads
// after it, so nearly all of them take it, as nearly all real input does.
// Without them, short inputs take the general path only.
std::string padded(const std::string& input) { return input + std::string(kShortNumberWindow, '\n'); }

// One input delivered as it is and padded, each in pieces of the sizes
// given.
std::vector<Delivery> deliveries(const std::string& input, std::initializer_list<std::size_t> pieces,
                                 std::initializer_list<std::size_t> padded_pieces) {
    std::vector<Delivery> all;
    for (const std::size_t piece : pieces) {
        all.push_back({input, {piece}, {}, "in pieces of " + std::to_string(piece)});
    }
    for (const std::size_t piece : padded_pieces) {
        all.push_back({padded(input), {piece}, {}, "padded, in pieces of " + std::to_string(piece)});
    }
    return all;
}

// One input, padded and not, through small buffers, so that the end of a
// buffer, and of a read, falls on every byte of it: read whole, and in
// pieces of sizes that do not divide each other.
std::vector<Delivery> through_small_buffers(const std::string& input) {
    std::vector<Delivery> all;
    for (const std::size_t reader : {ConsoleReader::kMinCapacity, std::size_t{4}, std::size_t{7}, std::size_t{63},
                                     std::size_t{64}, std::size_t{65}, std::size_t{100}, std::size_t{129}}) {
        for (const std::size_t writer : {ConsoleWriter::kMinCapacity, ConsoleWriter::kMinCapacity + 7}) {
            const BufferCapacities capacities{reader, writer};
            const std::string label =
                "through buffers of " + std::to_string(reader) + " and " + std::to_string(writer) + " bytes";
            all.push_back({input, {1 << 16}, capacities, label});
            all.push_back({padded(input), {1 << 16}, capacities, "padded, " + label});
            all.push_back({padded(input), {1, 70, 3, 129, 2}, capacities, "padded, in pieces, " + label});
        }
    }
    return all;
}

struct DialogueCase {
    const char* name;
    std::string input;
    std::string output;
    std::string messages;
    int status;
};

const std::vector<DialogueCase>& dialogue_cases() {
    static const std::vector<DialogueCase> cases = {
        {"two points", "10\n20\n1\n2\n3\n4\n",
         kOpening + kAcknowledgement + result("11.000000", "22.000000") + result("13.000000", "24.000000"), "", 0},
        {"single precision shows", "20\n20\n2.2\n2.2\n", kOpening + kAcknowledgement + result("22.200001", "22.200001"),
         "", 0},
        {"sum rounds back", "16777216\n0\n1\n0\n", kOpening + kAcknowledgement + result("16777216.000000", "0.000000"),
         "", 0},
        {"zero offset", "0\n0\n0.1\n-0.1\n", kOpening + kAcknowledgement + result("0.100000", "-0.100000"), "", 0},
        {"negative result", "-100\n0\n50\n0\n", kOpening + kAcknowledgement + result("-50.000000", "0.000000"), "", 0},
        {"rest of a line is dropped", "10 20\n30\n5abc\n+2.5 and more\n",
         kOpening + kAcknowledgement + result("15.000000", "32.500000"), "", 0},
        {"number forms", "0\n0\n-.5\n1e3\n5.\n1E-1\n",
         kOpening + kAcknowledgement + result("-0.500000", "1000.000000") + result("5.000000", "0.100000"), "", 0},
        {"blank lines are passed over", "\n  \n\t\n10\n \v\n\n20\n\f\n1\n\t \n2\n",
         kOpening + kAcknowledgement + result("11.000000", "22.000000"), "", 0},
        {"CRLF line ends", "10\r\n20\r\nnone\r\n1\r\n2\r\n",
         kOpening + kAcknowledgement + result("11.000000", "22.000000"),
         "translate-points: line 3: x: not a number: \"none\"; waiting for x again\n", 0},
        {"last line without line end", "10\n20\n1\n2", kOpening + kAcknowledgement + result("11.000000", "22.000000"),
         "", 0},
        {"negative zero", "-0\n0\n-0\n-0\n", kOpening + kAcknowledgement + result("-0.000000", "0.000000"), "", 0},

        // Input that ends.
        {"no input", "", kOpening, "", 0},
        {"only blank lines", "\n \n", kOpening, "", 0},
        {"ends inside the offset pair", "10\n", kOpening,
         "translate-points: input ended before offset y: the pair is incomplete\n", 1},
        {"ends after the offset pair", "10\n20\n", kOpening + kAcknowledgement, "", 0},
        {"ends inside a point", "10\n20\n1\n2\n3\n", kOpening + kAcknowledgement + result("11.000000", "22.000000"),
         "translate-points: input ended before y: the pair is incomplete\n", 1},

        // Lines that cannot serve: reported, dropped, and the value read again.
        {"a word for offset x", "ten\n10\n20\n1\n2\n", kOpening + kAcknowledgement + result("11.000000", "22.000000"),
         "translate-points: line 1: offset x: not a number: \"ten\"; waiting for offset x again\n", 0},
        {"no number for each value", "-\n10\n.\n20\n+x 1\n1\n\"\\\n2\n",
         kOpening + kAcknowledgement + result("11.000000", "22.000000"),
         "translate-points: line 1: offset x: not a number: \"-\"; waiting for offset x again\n"
         "translate-points: line 3: offset y: not a number: \".\"; waiting for offset y again\n"
         "translate-points: line 5: x: not a number: \"+x 1\"; waiting for x again\n"
         "translate-points: line 7: y: not a number: \"\\\"\\\\\"; waiting for y again\n",
         0},
        {"the previous result is not translated again", "10\n20\n1\n2\noops\n3\n4\n",
         kOpening + kAcknowledgement + result("11.000000", "22.000000") + result("13.000000", "24.000000"),
         "translate-points: line 5: x: not a number: \"oops\"; waiting for x again\n", 0},
        {"a number beyond single precision", "1e39\n10\n-3.5e38 \n20\n1\n2\n",
         kOpening + kAcknowledgement + result("11.000000", "22.000000"),
         "translate-points: line 1: offset x: out of range: \"1e39\"; waiting for offset x again\n"
         "translate-points: line 3: offset y: out of range: \"-3.5e38\"; waiting for offset y again\n",
         0},
        {"a translation beyond single precision", "3e38\n-3e38\n1e38\n-1e38\n2\n",
         kOpening + kAcknowledgement + result(printed_by_printf(3e38F + -1e38F), printed_by_printf(-3e38F + 2.0F)),
         "translate-points: line 3: x: translated value out of range: \"1e38\"; waiting for x again\n", 0},
        {"only the refused value is read again", "0\n3e38\n1\n3e38\n1e-3\n",
         kOpening + kAcknowledgement + result("1.000000", printed_by_printf(3e38F + 1e-3F)),
         "translate-points: line 4: y: translated value out of range: \"3e38\"; waiting for y again\n", 0},
        {"control bytes are shown escaped", std::string("\x1b[2J\0\x7f\xff", 7) + "\n10\n20\n",
         kOpening + kAcknowledgement,
         "translate-points: line 1: offset x: not a number: \"\\x1b[2J\\x00\\x7f\\xff\"; waiting for offset x again\n",
         0},
        {"a long line is quoted in part", std::string(100, 'z') + "\n" + std::string(100, '9') + "\n10\n20\n",
         kOpening + kAcknowledgement,
         "translate-points: line 1: offset x: not a number: \"" + std::string(40, 'z') +
             "\"...; waiting for offset x again\n" + "translate-points: line 2: offset x: out of range: \"" +
             std::string(40, '9') + "\"...; waiting for offset x again\n",
         0},
        {"a number is marked cut short only where it is",
         "0\n" + std::string(39, '9') + "e+\n" + std::string(40, '9') + "E\n" + std::string(41, '9') + "\n0\n",
         kOpening + kAcknowledgement,
         "translate-points: line 2: offset y: out of range: \"" + std::string(39, '9') +
             "\"; waiting for offset y again\n" + "translate-points: line 3: offset y: out of range: \"" +
             std::string(40, '9') + "\"; waiting for offset y again\n" +
             "translate-points: line 4: offset y: out of range: \"" + std::string(40, '9') +
             "\"...; waiting for offset y again\n",
         0},
        {"a translation out of range, quoted whole", "3e38\n0\n3" + std::string(38, '0') + "e+\n1\n2\n",
         kOpening + kAcknowledgement + result(printed_by_printf(3e38F + 1.0F), "2.000000"),
         "translate-points: line 3: x: translated value out of range: \"3" + std::string(38, '0') +
             "\"; waiting for x again\n",
         0},
        // A number below 10^19 is added unchecked: its sum with the largest
        // float is the largest float.  Beyond, the sum is checked: 2e31,
        // past half a unit in the largest float's last place, overflows
        // (written in a form whose digits and exponent the fast path reads,
        // so that only its bound keeps it from answering).
        {"sums with the largest float",
         "3.4028235e38\n0\n9999999999999999999\n1\n10000000000000000000\n1\n2000000000e22\n-2e31\n1\n",
         kOpening + kAcknowledgement + result(printed_by_printf(FLT_MAX), "1.000000") +
             result(printed_by_printf(FLT_MAX), "1.000000") + result(printed_by_printf(FLT_MAX + -2e31F), "1.000000"),
         "translate-points: line 7: x: translated value out of range: \"2000000000e22\"; waiting for x again\n", 0},
        {"a refused line at the end of input", "10\n20\n1\nx", kOpening + kAcknowledgement,
         "translate-points: line 4: y: not a number: \"x\"; waiting for y again\n"
         "translate-points: input ended before y: the pair is incomplete\n",
         1},

        // Files as editors and spreadsheets save them.
        {"a byte-order mark at the start",
         "\xef\xbb\xbf"
         "10\n20\n1\n2\n3\n4\n",
         kOpening + kAcknowledgement + result("11.000000", "22.000000") + result("13.000000", "24.000000"), "", 0},
        {"a byte-order mark alone", "\xef\xbb\xbf", kOpening, "", 0},
        {"a byte-order mark elsewhere is text",
         "10\n\xef\xbb\xbf"
         "20\n20\n",
         kOpening + kAcknowledgement,
         "translate-points: line 2: offset y: not a number: \"\\xef\\xbb\\xbf20\"; waiting for offset y again\n", 0},
        // A refused line leaves reading at the start of a line, as the
        // start of the input does.
        {"a byte-order mark after a refused line is text",
         "ten\n\xef\xbb\xbf"
         "10\n10\n20\n",
         kOpening + kAcknowledgement,
         "translate-points: line 1: offset x: not a number: \"ten\"; waiting for offset x again\n"
         "translate-points: line 2: offset x: not a number: \"\\xef\\xbb\\xbf10\"; waiting for offset x again\n",
         0},
        {"a byte-order mark after a blank is text",
         " \xef\xbb\xbf"
         "10\n10\n20\n",
         kOpening + kAcknowledgement,
         "translate-points: line 1: offset x: not a number: \"\\xef\\xbb\\xbf10\"; waiting for offset x again\n", 0},
        {"part of a byte-order mark is text",
         "\xef\xbb"
         "10\n10\n20\n",
         kOpening + kAcknowledgement,
         "translate-points: line 1: offset x: not a number: \"\\xef\\xbb10\"; waiting for offset x again\n", 0},
        {"part of a byte-order mark, alone", "\xef\xbb", kOpening,
         "translate-points: line 1: offset x: not a number: \"\\xef\\xbb\"; waiting for offset x again\n", 0},
        {"CR line ends", "10\r20\r1\r2\r3\r4\r",
         kOpening + kAcknowledgement + result("11.000000", "22.000000") + result("13.000000", "24.000000"), "", 0},
        {"a CR inside a line ends it", "10\n20\n1\r2\n", kOpening + kAcknowledgement + result("11.000000", "22.000000"),
         "", 0},
        {"line ends mixed", "10\r\n20\r1\n\r\n\r2 dropped\r\r\n3\n4",
         kOpening + kAcknowledgement + result("11.000000", "22.000000") + result("13.000000", "24.000000"), "", 0},
        {"an empty line after a CR LF", "3\r\n\nabc\n20\n", kOpening + kAcknowledgement,
         "translate-points: line 3: offset y: not a number: \"abc\"; waiting for offset y again\n", 0},
        {"a CR LF is one line end", "10\r\n\r\nnone\r\r\nnone\n\rnone\r\n", kOpening,
         "translate-points: line 3: offset y: not a number: \"none\"; waiting for offset y again\n"
         "translate-points: line 5: offset y: not a number: \"none\"; waiting for offset y again\n"
         "translate-points: line 7: offset y: not a number: \"none\"; waiting for offset y again\n"
         "translate-points: input ended before offset y: the pair is incomplete\n",
         1},
    };
    return cases;
}

TEST(TranslationDialogue, MessagesNameTheLineInEveryLineEndConvention) {
    const std::vector<std::string> lines = {"3e38", "N/A", "0", "", "1e39", "3e38", "-3e38", "bad", "5"};
    for (const std::string line_end : {"\n", "\r\n", "\r"}) {
        std::string input;
        for (const std::string& line : lines) input += line + line_end;
        for (const Delivery& delivery : deliveries(input, {1, 2}, {1 << 16, 70})) {
            SCOPED_TRACE(testing::PrintToString(line_end) + " " + delivery.label);
            const Transcript got = run(delivery);
            EXPECT_EQ(got.output, kOpening + kAcknowledgement + result("0.000000", "5.000000"));
            EXPECT_EQ(got.messages,
                      "translate-points: line 2: offset y: not a number: \"N/A\"; waiting for offset y again\n"
                      "translate-points: line 5: x: out of range: \"1e39\"; waiting for x again\n"
                      "translate-points: line 6: x: translated value out of range: \"3e38\"; waiting for x again\n"
                      "translate-points: line 8: y: not a number: \"bad\"; waiting for y again\n");
        }
    }
}

TEST(TranslationDialogue, OutputAfterTypingInsideALineStartsOnALineOfItsOwn) {
    const std::string after_offset = kOpening + kAcknowledgement;
    const std::string incomplete = "translate-points: input ended before y: the pair is incomplete\n";
    const std::string first = result("11.000000", "27.000000");
    // The terminals: the one typed at, which echoes the typing, and another.
    constexpr TerminalId kTyping = 1;
    constexpr TerminalId kAnother = 2;
    constexpr TerminalId kNone = kNoTerminal;
    const struct {
        std::vector<std::string> reads;  // as a terminal hands them over (Ctrl-D ends one inside a line)
        TerminalId typed_at;
        TerminalId screen;
        TerminalId messages;
        std::string output;
        std::string messages_shown;
    } cases[] = {
        // Whatever shows next starts on a line of its own: a message, a
        // result line, the acknowledgement.
        {{"10\n", "20\n", "7"}, kTyping, kTyping, kTyping, after_offset, "\n" + incomplete},
        {{"10\n", "20\n", "1\n", "7"}, kTyping, kTyping, kTyping, after_offset + "\n" + first, ""},
        {{"10\n", "20\n", "abc"},
         kTyping,
         kTyping,
         kTyping,
         after_offset,
         "\ntranslate-points: line 3: x: not a number: \"abc\"; waiting for x again\n"},
        {{"10\n", "20"}, kTyping, kTyping, kTyping, kOpening + "\n" + kAcknowledgement, ""},
        // The same where typing goes on after it: the line end comes once.
        {{"10\n", "20\n", "1\n", "7 ", "\n", "3\n", "4\n"},
         kTyping,
         kTyping,
         kTyping,
         after_offset + "\n" + first + result("13.000000", "24.000000"),
         ""},
        // At the end, for whatever shows after the program.
        {{"10\n", "20\n", "1\n", "2\n", "  "},
         kTyping,
         kTyping,
         kTyping,
         after_offset + result("11.000000", "22.000000") + "\n",
         ""},
        // Only on the terminal typed at: not in a file, nor on another
        // terminal, where the cursor did not move; there the line end comes
        // at the end, or before the next output that shows where it did.
        {{"10\n", "20\n", "7"}, kTyping, kNone, kTyping, after_offset, "\n" + incomplete},
        {{"10\n", "20\n", "1\n", "7"}, kTyping, kNone, kTyping, after_offset + first, "\n"},
        {{"10\n", "20\n", "7"}, kTyping, kNone, kNone, after_offset, incomplete},
        {{"10\n", "20\n", "7"}, kTyping, kTyping, kAnother, after_offset + "\n", incomplete},
        {{"10\n", "20\n", "1\n", "7"}, kTyping, kAnother, kTyping, after_offset + first, "\n"},
        // Nothing to end: the line was ended, by the Enter key or by typing
        // the rest of it, or not typed, or typed where the terminal does not
        // echo it.
        {{"10\n", "20\n", "7\n"}, kTyping, kTyping, kTyping, after_offset, incomplete},
        {{"10\n", "2", "0\n", "7\n"}, kTyping, kTyping, kTyping, after_offset, incomplete},
        {{"10\n20\n7"}, kNone, kTyping, kTyping, after_offset, incomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reads) + " typed at " + std::to_string(c.typed_at) + ", screen on " +
                     std::to_string(c.screen) + ", messages on " + std::to_string(c.messages));
        std::string input;
        std::vector<std::size_t> pieces;
        for (const std::string& read : c.reads) {
            input += read;
            pieces.push_back(read.size());
        }
        MemorySource typed(input, pieces, c.typed_at);
        MemorySink output(c.screen);
        MemorySink diagnostics(c.messages);
        run_translation_dialogue(typed, output, diagnostics);
        EXPECT_EQ(output.text, c.output);
        EXPECT_EQ(diagnostics.text, c.messages_shown);
    }
}

// Every dialogue case, handed over as the deliveries of it say.
void expect_every_case_runs_as_expected(const std::function<std::vector<Delivery>(const std::string&)>& deliveries_of) {
    for (const DialogueCase& c : dialogue_cases()) {
        for (const Delivery& delivery : deliveries_of(c.input)) {
            SCOPED_TRACE(std::string(c.name) + " " + delivery.label);
            const Transcript got = run(delivery);
            EXPECT_EQ(got.output, c.output);
            EXPECT_EQ(got.messages, c.messages);
            EXPECT_EQ(got.status, c.status);
        }
    }
}

TEST(TranslationDialogue, RunsAsTheUserExpects) {
    expect_every_case_runs_as_expected(
        [](const std::string& input) { return deliveries(input, {1 << 16}, {1 << 16}); });
}

TEST(TranslationDialogue, InputArrivingInPiecesOfAnySizeGivesTheSameRun) {
    expect_every_case_runs_as_expected([](const std::string& input) {
        return deliveries(input, {1, 2, 3, 4, 5, 7}, {65, 71, 100, 129});
    });
}

TEST(TranslationDialogue, SmallBuffersGiveTheSameRun) { expect_every_case_runs_as_expected(through_small_buffers); }

TEST(TranslationDialogue, TextRefusedAtTheEndOfTheInputIsQuotedWhereverTheBufferEnds) {
    // A refused text that ends the input, placed so that it starts at every
    // byte near the end of the first and second buffer, and ends there too.
    const std::string forty_nines(40, '9');
    const struct {
        std::string before;  // then blanks up to the text's place
        std::string text;
        std::string message;
    } cases[] = {
        {"", "1e39", "line 1: offset x: out of range: \"1e39\"; waiting for offset x again"},
        {"3e38\n0\n", "3e38", "line 3: x: translated value out of range: \"3e38\"; waiting for x again"},
        {"", "N/A", "line 1: offset x: not a number: \"N/A\"; waiting for offset x again"},
        {"", "-" + forty_nines + "e+",
         "line 1: offset x: out of range: \"-" + std::string(39, '9') + "\"...; waiting for offset x again"},
        {"", "+.", "line 1: offset x: not a number: \"+.\"; waiting for offset x again"},
    };
    for (const std::size_t capacity : {std::size_t{64}, std::size_t{100}, ConsoleReader::kCapacity}) {
        for (const std::size_t edge : {capacity, 2 * capacity}) {
            for (std::size_t start = edge - 48; start <= edge + 2; ++start) {
                for (const auto& c : cases) {
                    SCOPED_TRACE(c.text + " at byte " + std::to_string(start) + ", buffer of " +
                                 std::to_string(capacity));
                    const std::string input = c.before + std::string(start - c.before.size(), ' ') + c.text;
                    const Transcript got = run({input, {1 << 16}, {capacity, ConsoleWriter::kCapacity}, ""});
                    EXPECT_EQ(got.messages, "translate-points: " + c.message + "\n");
                    EXPECT_EQ(got.status, 0);
                }
            }
        }
    }
}

TEST(TranslationDialogue, RunsLongerThanTheBuffersStayExact) {
    // Numbers and lines that straddle buffer refills, and blank runs and
    // refused lines longer than a buffer.
    const std::string blanks(3 * ConsoleReader::kCapacity + 5, ' ');
    std::string input = blanks + "10\n" + std::string(ConsoleReader::kCapacity * 2, 'q') + "\n20\n";
    std::string expected = kOpening + kAcknowledgement;
    for (int i = 0; i < 20'000; ++i) {
        input += std::to_string(i) + ".25\n-" + std::to_string(i) + "e0\n";
        expected += result(std::to_string(i + 10) + ".250000", std::to_string(20 - i) + ".000000");
    }
    // Lines 4 to 40,003 were counted on the way.
    input += "x?\n0." + std::string(ConsoleReader::kCapacity, '0') + "1e" +
             std::to_string(ConsoleReader::kCapacity + 1) + "\n0\n";
    expected += result("11.000000", "20.000000");
    const Transcript got = run(input);
    EXPECT_EQ(got.output, expected);
    EXPECT_EQ(got.messages, "translate-points: line 2: offset y: not a number: \"" + std::string(40, 'q') +
                                "\"...; waiting for offset y again\n"
                                "translate-points: line 40004: x: not a number: \"x?\"; waiting for x again\n");
    EXPECT_EQ(got.status, 0);
}

// A keyboard that hands over one typed line per read, and notes what the
// screen showed each time the program waited for it.
class TypedLines final : public ByteSource {
public:
    TypedLines(std::vector<std::string> lines, const MemorySink& screen) : lines_(std::move(lines)), screen_(screen) {}

    std::size_t read_some(char* into, std::size_t capacity) override {
        screens_at_wait.push_back(screen_.text);
        if (next_ == lines_.size()) return 0;
        const std::string& line = lines_[next_++];
        EXPECT_LE(line.size(), capacity);
        line.copy(into, line.size());
        return line.size();
    }

    std::vector<std::string> screens_at_wait;

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    const MemorySink& screen_;
};

TEST(TranslationDialogue, EverythingIsOnTheScreenBeforeEachWait) {
    const std::string acknowledged = kOpening + kAcknowledgement;
    const std::string first = acknowledged + result("11.000000", "22.000000");
    const struct {
        const char* name;
        std::vector<std::string> reads;
        std::vector<std::string> screens;  // at each wait for input
    } cases[] = {
        {"a line a read",
         {"10\n", "20\n", "1\n", "2\n", "3 4\n", "\n", "4\n"},
         {
             kOpening,                                  // waiting for offset x
             kOpening,                                  // offset y: nothing new after x alone
             acknowledged,                              // x
             acknowledged,                              // y
             first,                                     // x
             first,                                     // y, after the rest of "3 4" went
             first,                                     // still y, after an empty line
             first + result("13.000000", "24.000000"),  // x, then the input ends
         }},
        // The discard step waits for no line end: what follows the number
        // is shown while the rest of its line is still to come.
        {"lines that end in the next read",
         {"10\n", "20 junk", "\n1\n", "2 more", "\n"},
         {
             kOpening,      // offset x
             kOpening,      // offset y
             acknowledged,  // the rest of the line of offset y
             acknowledged,  // y
             first,         // the rest of the line of y
             first,         // x, then the input ends
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySink output;
        MemorySink diagnostics;
        TypedLines typed(c.reads, output);
        EXPECT_EQ(run_translation_dialogue(typed, output, diagnostics), 0);
        EXPECT_EQ(typed.screens_at_wait, c.screens);
    }
}

// An output that counts the writes it is handed.
class CountingSink final : public ByteSink {
public:
    void write_all(std::string_view bytes) override {
        ++writes;
        size += bytes.size();
    }
    std::size_t writes = 0;
    std::size_t size = 0;
};

TEST(TranslationDialogue, PipedInputIsAnsweredInLargeBlocks) {
    std::string points = "1\n2\n";
    for (int i = 0; i < 100'000; ++i) points += "123.456\n-654.321\n";
    MemorySource input(points);
    CountingSink output;
    MemorySink diagnostics;
    EXPECT_EQ(run_translation_dialogue(input, output, diagnostics), 0);
    EXPECT_GT(output.size, 4'000'000U);
    // One write per full buffer, plus at most one per refill of the input.
    const std::size_t input_reads = points.size() / ConsoleReader::kCapacity + 2;
    EXPECT_LE(output.writes, output.size / ConsoleWriter::kCapacity + input_reads + 1);
}

TEST(TranslationDialogue, AFailingConsoleEndsTheRun) {
    const IoError full{IoError::Kind::kWrite, "No space left on device"};
    const IoError late{IoError::Kind::kWrite, "Input/output error"};
    const IoError gone{IoError::Kind::kReaderGone, "Broken pipe"};
    const IoError broken{IoError::Kind::kRead, "Input/output error"};
    const std::string refused_line = "ten\n10\n20\n";
    const std::string after_offset = kOpening + kAcknowledgement;
    const struct {
        const char* name;
        std::string input;
        std::optional<IoError> read_error, output_write, output_close, messages_write, messages_close;
        std::string output;
        std::string messages;
        int status;
    } cases[] = {
        {"a read that fails in mid-run, after a point",
         "10\n20\n1\n2\n3\n",
         broken,
         {},
         {},
         {},
         {},
         after_offset + result("11.000000", "22.000000"),
         "translate-points: read error: Input/output error\n",
         1},
        {"a full disk",
         "10\n20\n",
         {},
         full,
         {},
         {},
         {},
         "",
         "translate-points: write error: No space left on device\n",
         1},
        {"a write that fails only at the close",
         "10\n20\n",
         {},
         {},
         late,
         {},
         {},
         after_offset,
         "translate-points: write error: Input/output error\n",
         1},
        {"a reader that has gone", "10\n20\n", {}, gone, {}, {}, {}, "", "", 1},
        {"a failing read",
         "",
         broken,
         {},
         {},
         {},
         {},
         kOpening,
         "translate-points: read error: Input/output error\n",
         1},
        {"a failing read, then a failing close",
         "",
         broken,
         {},
         late,
         {},
         {},
         kOpening,
         "translate-points: read error: Input/output error\n",
         1},
        {"a message that cannot be written", refused_line, {}, {}, {}, full, {}, after_offset, "", 1},
        {"messages that fail only at the close",
         refused_line,
         {},
         {},
         {},
         {},
         late,
         after_offset,
         "translate-points: line 1: offset x: not a number: \"ten\"; waiting for offset x again\n",
         1},
        {"no message lost",
         refused_line,
         {},
         {},
         {},
         {},
         {},
         after_offset,
         "translate-points: line 1: offset x: not a number: \"ten\"; waiting for offset x again\n",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource input(c.input);
        if (c.read_error) input.fail_at_the_end(*c.read_error);
        MemorySink output;
        MemorySink diagnostics;
        if (c.output_write) output.fail_writes(*c.output_write);
        if (c.output_close) output.fail_close(*c.output_close);
        if (c.messages_write) diagnostics.fail_writes(*c.messages_write);
        if (c.messages_close) diagnostics.fail_close(*c.messages_close);
        EXPECT_EQ(run_translation_dialogue(input, output, diagnostics), c.status);
        EXPECT_EQ(output.text, c.output);
        EXPECT_EQ(diagnostics.text, c.messages);
        // Each stream is closed once, however the run ended; only an output
        // whose write has failed is left as it is.
        EXPECT_EQ(output.closes, c.output_write ? 0 : 1);
        EXPECT_EQ(diagnostics.closes, 1);
    }
}

}  // namespace
}  // namespace translate_points

// The built program, run the way people run it: through pipes, with its
// output on a full device or nowhere, and in a terminal.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "program_runner.hpp"

namespace {

using program_runner::kAcknowledgement;
using program_runner::kHeader;
using program_runner::kOpening;
using program_runner::Options;
using program_runner::Outcome;
using program_runner::Stderr;
using program_runner::Stdin;
using program_runner::Stdout;
using program_runner::Terminal;
using namespace std::string_literals;

const std::string kFirstResult = "X = 11.000000 Y= 22.000000 \n" + kHeader;
const std::string kSecondResult = "X = 13.000000 Y= 24.000000 \n" + kHeader;

int exit_status(const Outcome& outcome) {
    EXPECT_TRUE(WIFEXITED(outcome.wait_status)) << "wait status " << outcome.wait_status;
    return WEXITSTATUS(outcome.wait_status);
}

TEST(ProgramThroughPipes, TranslatesPipedPointsAndIgnoresArguments) {
    Options options;
    options.arguments = {"--help", "-x", "points.txt"};
    const Outcome run = program_runner::run("10\n20\n1\n2\n3\n4\n", options);
    EXPECT_EQ(run.out, kOpening + kAcknowledgement + kFirstResult + kSecondResult);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(exit_status(run), 0);
}

TEST(ProgramThroughPipes, WaitsForSlowInputOnANonBlockingDescriptor) {
    Options options;
    options.nonblocking_stdin = true;
    const auto slowly = [](const auto& write_all) {
        for (const char* line : {"10\n", "20\n", "1\n", "2\n"}) {
            if (!write_all(line)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    const Outcome run = program_runner::run(slowly, options);
    EXPECT_EQ(run.out, kOpening + kAcknowledgement + kFirstResult);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(exit_status(run), 0);
}

TEST(ProgramThroughPipes, ReportsWhatItCannotUseAndEndsWithTheInput) {
    const struct {
        std::string input;
        std::string out;
        int status;
        std::string err;
    } cases[] = {
        {"", kOpening, 0, ""},
        {"10\n", kOpening, 1, "translate-points: input ended before offset y: the pair is incomplete\n"},
        {"10\n20\n1\n2", kOpening + kAcknowledgement + kFirstResult, 0, ""},
        {"10\n20\n1\n", kOpening + kAcknowledgement, 1,
         "translate-points: input ended before y: the pair is incomplete\n"},
        {"\x1b]0;owned\x07\0\x9b"
         "31m\n10\n"s,
         kOpening, 1,
         "translate-points: line 1: offset x: not a number: \"\\x1b]0;owned\\x07\\x00\\x9b31m\"\n"
         "translate-points: input ended before offset y: the pair is incomplete\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome run = program_runner::run(c.input);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(exit_status(run), c.status);
    }
}

TEST(ProgramThroughPipes, ReadsFilesAsEditorsAndSpreadsheetsSaveThem) {
    const struct {
        const char* name;
        std::string input;
        std::string err;
    } cases[] = {
        {"Notepad: byte-order mark, CR LF",
         "\xef\xbb\xbf"
         "10\r\n20\r\n1\r\n2\r\n3\r\n4\r\n",
         ""},
        {"old Mac: CR", "10\r20\r1\r2\r3\r4\r", ""},
        {"spreadsheet with a bad cell, CR",
         "\xef\xbb\xbf"
         "10\r20\rN/A\r1\r2\r3\r4",
         "translate-points: line 3: x: not a number: \"N/A\"\n"},
        {"Unix, bad cell", "10\n20\n1\n2\n\n3 \n#\n4\n", "translate-points: line 7: y: not a number: \"#\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = program_runner::run(c.input);
        EXPECT_EQ(run.out, kOpening + kAcknowledgement + kFirstResult + kSecondResult);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(exit_status(run), 0);
    }
}

TEST(ProgramThroughPipes, AFailingConsoleIsReported) {
    const struct {
        Stdin in;
        Stdout out;
        const char* err;
    } cases[] = {
        {Stdin::kPipe, Stdout::kDevFull, "translate-points: write error: No space left on device\n"},
        {Stdin::kPipe, Stdout::kClosed, "translate-points: write error: Bad file descriptor\n"},
        {Stdin::kClosed, Stdout::kPipe, "translate-points: read error: Bad file descriptor\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        Options options;
        options.in = c.in;
        options.out = c.out;
        const Outcome run = program_runner::run("10\n20\n1\n2\n", options);
        EXPECT_EQ(exit_status(run), 1);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(ProgramThroughPipes, AReaderThatLeavesEndsItQuietly) {
    std::string input = "1\n2\n";
    for (int i = 0; i < 100'000; ++i) input += "3\n4\n";
    Options options;
    options.out = Stdout::kPipeClosedByReader;

    const Outcome killed = program_runner::run(input, options);
    ASSERT_TRUE(WIFSIGNALED(killed.wait_status));
    EXPECT_EQ(WTERMSIG(killed.wait_status), SIGPIPE);
    EXPECT_EQ(killed.err, "");

    options.ignore_sigpipe = true;
    const Outcome ignoring = program_runner::run(input, options);
    EXPECT_EQ(exit_status(ignoring), 1);
    EXPECT_EQ(ignoring.err, "");
}

// A long run with lines of every kind: numbers in several forms, refused
// lines and their messages, and an input that ends inside a pair.
std::string busy_input() {
    std::string input = "10\n20\n";
    for (int i = 0; i < 20'000; ++i) {
        input += std::to_string(i) + ".5\n-" + std::to_string(i % 977) + "e-1\n";
        if (i % 2'000 == 0) input += "N/A\n";
        if (i % 3'000 == 0) input += "   \r\n1e39\n";
    }
    return input + "7\n";
}

TEST(ProgramOnABusySystem, OddAnswersOfTheSystemCallsChangeNothing) {
    const std::string input = busy_input();
    const Outcome plain = program_runner::run(input);
    ASSERT_EQ(exit_status(plain), 1);
    ASSERT_NE(plain.err, "");
    const struct {
        const char* name;
        Stdin in;
        const char* faults;
    } cases[] = {
        {"short reads and writes", Stdin::kPipe, "seed=1 short=2"},
        {"interrupted calls", Stdin::kPipe, "seed=2 eintr=3"},
        {"calls that would block", Stdin::kPipe, "seed=3 eagain=3"},
        {"all of them, reading a file", Stdin::kFile, "seed=4 short=3 eintr=4 eagain=4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.in = c.in;
        options.system_call_faults = c.faults;
        const Outcome run = program_runner::run(input, options);
        EXPECT_GE(run.system_call_faults, 5U) << "the program got hardly any odd answer";
        EXPECT_EQ(run.out, plain.out);
        EXPECT_EQ(run.err, plain.err);
        EXPECT_EQ(exit_status(run), 1);
    }
}

TEST(ProgramOnABusySystem, ANonBlockingOutputReadSlowlyGetsEveryByte) {
    const std::string input = busy_input();
    const Outcome plain = program_runner::run(input);
    Options options;
    options.nonblocking_stdout = true;
    options.slow_reader = true;
    const Outcome run = program_runner::run(input, options);
    EXPECT_EQ(run.out.size(), plain.out.size());
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.err, plain.err);
    EXPECT_EQ(exit_status(run), 1);
}

TEST(ProgramThroughPipes, OutputThatFailsAtTheEndEndsTheRunWithStatusOne) {
    const std::string refused = "ten\n10\n20\n1\n2\n";
    const std::string message = "translate-points: line 1: offset x: not a number: \"ten\"\n";
    const struct {
        const char* name;
        std::string input;
        Stderr err;
        std::string faults;
        std::string expected_err;  // where the messages can be read
        int status;
    } cases[] = {
        {"a close of the output that fails", "10\n20\n1\n2\n", Stderr::kPipe, "close_stdout=" + std::to_string(EIO),
         "translate-points: write error: " + std::string(std::strerror(EIO)) + "\n", 1},
        {"an interrupted close of the output, which closes it all the same", "10\n20\n1\n2\n", Stderr::kPipe,
         "close_stdout=" + std::to_string(EINTR), "", 0},
        {"messages on a full device", refused, Stderr::kDevFull, "", "", 1},
        {"messages with nowhere to go", refused, Stderr::kClosed, "", "", 1},
        {"no message, and nowhere for one", "10\n20\n1\n2\n", Stderr::kClosed, "", "", 0},
        {"every message delivered", refused, Stderr::kPipe, "", message, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.err = c.err;
        options.system_call_faults = c.faults;
        const Outcome run = program_runner::run(c.input, options);
        EXPECT_EQ(run.out, kOpening + kAcknowledgement + kFirstResult);
        EXPECT_EQ(run.err, c.expected_err);
        EXPECT_EQ(exit_status(run), c.status);
    }
}

TEST(ProgramThroughPipes, TextRefusedAtTheEndOfAFileIsQuotedWhereverAReadEnds) {
    // A number out of range that ends the file, starting at every byte near
    // the end of the first and the second read of it (the program reads
    // 256 KiB at a time), and near 64 and 128 KiB, where reads of a pipe
    // end.
    constexpr std::size_t kKiB = 1024;
    for (const std::size_t edge : {64 * kKiB, 128 * kKiB, 256 * kKiB, 512 * kKiB}) {
        for (std::size_t start = edge - 40; start <= edge + 2; ++start) {
            SCOPED_TRACE(start);
            Options options;
            options.in = Stdin::kFile;
            const Outcome run = program_runner::run(std::string(start, ' ') + "1e39", options);
            EXPECT_EQ(run.err, "translate-points: line 1: offset x: out of range: \"1e39\"\n");
            EXPECT_EQ(run.out, kOpening);
            EXPECT_EQ(exit_status(run), 0);
        }
    }
}

// The terminal shows each line end as carriage return and line feed.
std::string on_screen(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        if (c == '\n') shown += '\r';
        shown += c;
    }
    return shown;
}

TEST(ProgramInATerminal, ShowsEachPromptBeforeWaitingAndStopsAtTheInterruptKey) {
    Terminal terminal;
    EXPECT_EQ(terminal.wait_for(on_screen(kOpening)), on_screen(kOpening));

    // After x alone the program waits silently: only the echo appears.
    terminal.type("10\n");
    terminal.wait_for("10\r\n");
    EXPECT_EQ(terminal.wait_for("never", 300), on_screen(kOpening + "10\n"));

    terminal.type("20\n");
    const std::string after_offset = kOpening + "10\n20\n" + kAcknowledgement;
    EXPECT_EQ(terminal.wait_for(on_screen(after_offset)), on_screen(after_offset));

    terminal.type("1\n");
    terminal.wait_for("1\r\n");
    EXPECT_EQ(terminal.wait_for("never", 300), on_screen(after_offset + "1\n"));
    terminal.type("2\n");
    const std::string after_point = after_offset + "1\n2\n" + kFirstResult;
    EXPECT_EQ(terminal.wait_for(on_screen(after_point)), on_screen(after_point));

    terminal.type("3\n");
    terminal.wait_for("3\r\n");
    terminal.type("4\n");
    const std::string after_second = after_point + "3\n4\n" + kSecondResult;
    EXPECT_EQ(terminal.wait_for(on_screen(after_second)), on_screen(after_second));

    terminal.type("\x03");  // the interrupt character
    const int status = terminal.wait_status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    // Nothing after the terminal's own echo of the key.
    const std::string& screen = terminal.wait_for("never", 200);
    EXPECT_TRUE(screen == on_screen(after_second) || screen == on_screen(after_second) + "^C") << screen;
}

TEST(ProgramInATerminal, WhatFollowsALineHandedOverWithoutItsEndStartsOnALineOfItsOwn) {
    const struct {
        const char* typed;  // after the offset pair, each line ended
        const char* line;   // then handed over by the end-of-file key, without a line end
        std::string shown;  // after the offset pair, once a second end-of-file key has ended the input
        int status;
    } cases[] = {
        {"", "7", "7\ntranslate-points: input ended before y: the pair is incomplete\n", 1},
        {"1\n", "7", "1\n7\nX = 11.000000 Y= 27.000000 \n" + kHeader, 0},
        // The result comes before the input ends: the program is waiting
        // for the next x when the second key is typed.
        {"1\n", "7 ", "1\n7 \nX = 11.000000 Y= 27.000000 \n" + kHeader, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Terminal terminal;
        terminal.wait_for(on_screen(kOpening));
        terminal.type("10\n20\n");
        const std::string after_offset = kOpening + "10\n20\n" + kAcknowledgement;
        terminal.wait_for(on_screen(after_offset));
        terminal.type(c.typed);
        if (*c.typed != '\0') terminal.wait_for(on_screen(c.typed));

        // The first key hands over the line, the second, at the start of
        // the next, ends the input: the terminal keeps the two reads apart
        // however soon they come.
        terminal.type(std::string(c.line) + "\x04\x04");
        const std::string expected = after_offset + c.shown;
        EXPECT_EQ(terminal.wait_for(on_screen(expected)), on_screen(expected));
        const int status = terminal.wait_status();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
    }
}

}  // namespace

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

#include "dialogue_texts.hpp"
#include "program_runner.hpp"

namespace {

using program_runner::Options;
using program_runner::Outcome;
using program_runner::Redirection;
using program_runner::Stderr;
using program_runner::Stdin;
using program_runner::Stdout;
using program_runner::Terminal;
using program_runner::TerminalInput;
using translate_points::dialogue_texts::kAcknowledgement;
using translate_points::dialogue_texts::kHeader;
using translate_points::dialogue_texts::kOpening;
using translate_points::dialogue_texts::result;

const std::string kFirstResult = result("11.000000", "22.000000");
const std::string kSecondResult = result("13.000000", "24.000000");

int exit_status(const Outcome& outcome) {
    EXPECT_TRUE(WIFEXITED(outcome.wait_status)) << "wait status " << outcome.wait_status;
    return WEXITSTATUS(outcome.wait_status);
}

// What the program does with each kind of descriptor it may be given: its
// input through a pipe, from a file, or none; its output through a pipe,
// nowhere, and on Linux on a full device or closed with an error; its
// messages the same.  (The dialogue itself, which the descriptors pass
// through unchanged, is tested over memory.)
TEST(ProgramThroughPipes, EachKindOfDescriptorGivesItsOutcome) {
    const std::string points = "10\n20\n1\n2\n3\n4\n";
    const std::string all = kOpening + kAcknowledgement + kFirstResult + kSecondResult;
    const std::string refused = "ten\n10\n20\n1\n2\n";
    const std::string refused_message =
        "translate-points: line 1: offset x: not a number: \"ten\"; waiting for offset x again\n";
    const std::string incomplete = "translate-points: input ended before y: the pair is incomplete\n";
    const auto options = [](Stdin in, Stdout out, Stderr err, std::string faults = "") {
        Options options;
        options.in = in;
        options.out = out;
        options.err = err;
        options.system_call_faults = std::move(faults);
        options.arguments = {"--help", "-x", "points.txt"};  // ignored
        return options;
    };
    const struct {
        const char* name;
        std::string input;
        Options options;
        std::string out;  // where it can be read
        std::string err;  // where it can be read
        int status;
    } cases[] = {
        {"a pipe", points, options(Stdin::kPipe, Stdout::kPipe, Stderr::kPipe), all, "", 0},
        {"a file", points, options(Stdin::kFile, Stdout::kPipe, Stderr::kPipe), all, "", 0},
        {"a pipe that ends at once", "", options(Stdin::kPipe, Stdout::kPipe, Stderr::kPipe), kOpening, "", 0},
        {"a pipe that ends inside a pair", "10\n20\n1\n2\n3\n", options(Stdin::kPipe, Stdout::kPipe, Stderr::kPipe),
         kOpening + kAcknowledgement + kFirstResult, incomplete, 1},
        {"a file that ends inside a pair", "10\n20\n1\n2\n3", options(Stdin::kFile, Stdout::kPipe, Stderr::kPipe),
         kOpening + kAcknowledgement + kFirstResult, incomplete, 1},
        {"no input", points, options(Stdin::kClosed, Stdout::kPipe, Stderr::kPipe), kOpening,
         "translate-points: read error: " + std::string(std::strerror(EBADF)) + "\n", 1},
        {"no output", points, options(Stdin::kPipe, Stdout::kClosed, Stderr::kPipe), "",
         "translate-points: write error: " + std::string(std::strerror(EBADF)) + "\n", 1},
        {"messages delivered", refused, options(Stdin::kPipe, Stdout::kPipe, Stderr::kPipe),
         kOpening + kAcknowledgement + kFirstResult, refused_message, 0},
#if defined(__linux__)  // /dev/full, and odd answers through LD_PRELOAD
        {"output on a full device", points, options(Stdin::kPipe, Stdout::kDevFull, Stderr::kPipe), "",
         "translate-points: write error: " + std::string(std::strerror(ENOSPC)) + "\n", 1},
        {"output whose close fails", points,
         options(Stdin::kPipe, Stdout::kPipe, Stderr::kPipe, "close_stdout=" + std::to_string(EIO)), all,
         "translate-points: write error: " + std::string(std::strerror(EIO)) + "\n", 1},
        {"output whose close is interrupted, which closes it all the same", points,
         options(Stdin::kPipe, Stdout::kPipe, Stderr::kPipe, "close_stdout=" + std::to_string(EINTR)), all, "", 0},
        {"messages on a full device", refused, options(Stdin::kPipe, Stdout::kPipe, Stderr::kDevFull),
         kOpening + kAcknowledgement + kFirstResult, "", 1},
#endif
        {"messages with nowhere to go", refused, options(Stdin::kPipe, Stdout::kPipe, Stderr::kClosed),
         kOpening + kAcknowledgement + kFirstResult, "", 1},
        {"no message, and nowhere for one", points, options(Stdin::kPipe, Stdout::kPipe, Stderr::kClosed), all, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = program_runner::run(c.input, c.options);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(exit_status(run), c.status);
    }
}

// Where standard output and error are one file or pipe (2>&1), a message
// stands after the output that came before its line, though that output is
// still in the program's buffer when the line is read.
TEST(ProgramThroughPipes, AMessageStandsInPlaceInOutputThatTakesBoth) {
    const std::string expected = kOpening + kAcknowledgement + kFirstResult +
                                 "translate-points: line 5: x: not a number: \"abc\"; waiting for x again\n" +
                                 kSecondResult;
    for (const Stdout out : {Stdout::kPipe, Stdout::kFile}) {
        SCOPED_TRACE(out == Stdout::kPipe ? "a pipe" : "a file");
        Options options;
        options.out = out;
        options.err = Stderr::kWithStdout;
        const Outcome run = program_runner::run("10\n20\n1\n2\nabc\n3\n4\n", options);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(exit_status(run), 0);
    }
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

#if defined(__linux__)  // odd answers through LD_PRELOAD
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
#endif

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
    EXPECT_EQ(terminal.after_pause(std::chrono::milliseconds(300)), on_screen(kOpening + "10\n"));

    terminal.type("20\n");
    const std::string after_offset = kOpening + "10\n20\n" + kAcknowledgement;
    EXPECT_EQ(terminal.wait_for(on_screen(after_offset)), on_screen(after_offset));

    terminal.type("1\n");
    terminal.wait_for("1\r\n");
    EXPECT_EQ(terminal.after_pause(std::chrono::milliseconds(300)), on_screen(after_offset + "1\n"));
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
    const std::string& screen = terminal.after_pause(std::chrono::milliseconds(200));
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
        {"1\n", "7", "1\n7\n" + result("11.000000", "27.000000"), 0},
        // The result comes before the input ends: the program is waiting
        // for the next x when the second key is typed.
        {"1\n", "7 ", "1\n7 \n" + result("11.000000", "27.000000"), 0},
    };
    // The input read from the terminal itself, or from it by the name
    // /dev/tty (translate-points < /dev/tty), while the output goes to it.
    // (qemu-user answers no ioctl that tells the terminal behind /dev/tty.)
    for (const TerminalInput input : {TerminalInput::kItself, TerminalInput::kThroughDevTty}) {
        if (input == TerminalInput::kThroughDevTty && program_runner::program_is_emulated()) continue;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.shown);
            SCOPED_TRACE(input == TerminalInput::kItself ? "the terminal" : "/dev/tty");
            Terminal terminal(true, input);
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
}

// With the output or the messages sent away from the terminal typed at (to
// a file or a pipe), the line end after a line handed over without its end
// goes to the terminal alone: what shows there next starts on a line of its
// own, and the file or pipe holds exactly what the program wrote to it.
TEST(ProgramInATerminal, AfterALineHandedOverWithoutItsEndOnlyTheTerminalGetsALineEnd) {
    using Stream = Redirection::Stream;
    using Into = Redirection::Into;
    const std::string incomplete = "translate-points: input ended before y: the pair is incomplete\n";
    const std::string first = result("11.000000", "27.000000");
    const struct {
        Stream away;
        const char* typed;      // after the offset pair, each line ended
        std::string shown;      // after "7" and the end-of-file key, once a second one has ended the input
        std::string sent_away;  // all of it
        int status;
    } cases[] = {
        {Stream::kOutput, "", "\n" + incomplete, kOpening + kAcknowledgement, 1},
        // The line end comes at the end, for whatever shows after the program.
        {Stream::kOutput, "1\n", "\n", kOpening + kAcknowledgement + first, 0},
        {Stream::kMessages, "", "\n", incomplete, 1},
        {Stream::kMessages, "1\n", "\n" + first, "", 0},
    };
    for (const Into into : {Into::kFile, Into::kPipe}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.away == Stream::kOutput ? "the output" : "the messages") + " to a " +
                         (into == Into::kFile ? "file" : "pipe") + ", after " + testing::PrintToString(c.typed));
            Terminal terminal(true, TerminalInput::kItself, Redirection{c.away, into});
            // The terminal shows the dialogue only where the output stays on it.
            const std::string opening = c.away == Stream::kOutput ? "" : kOpening;
            const std::string after_offset = opening + "10\n20\n" + (c.away == Stream::kOutput ? "" : kAcknowledgement);
            terminal.wait_for(on_screen(opening));
            terminal.type("10\n20\n");
            terminal.wait_for(on_screen(after_offset));
            terminal.type(c.typed);
            terminal.wait_for(on_screen(after_offset + c.typed));
            terminal.type("7\x04\x04");
            const int status = terminal.wait_status();
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), c.status);
            // The whole screen: the terminal closes with the program.
            const std::string expected = after_offset + c.typed + "7" + c.shown;
            EXPECT_EQ(terminal.after_pause(std::chrono::milliseconds(1'000)), on_screen(expected));
            EXPECT_EQ(terminal.sent_away(), c.sent_away);
        }
    }
}

// With its echo off, as scripts and password prompts turn it off, the
// terminal shows nothing of the typing: a line handed over without its end
// leaves the cursor where it was, and the result follows with no empty line.
TEST(ProgramInATerminal, WithEchoOffALineHandedOverWithoutItsEndAddsNoLineEnd) {
    Terminal terminal(false);
    terminal.wait_for(on_screen(kOpening));
    terminal.type("10\n20\n");
    const std::string after_offset = kOpening + kAcknowledgement;
    terminal.wait_for(on_screen(after_offset));
    terminal.type("1\n");
    terminal.type("2 j\x04");  // the end-of-file key hands over "2 j"
    const std::string after_point = after_offset + kFirstResult;
    EXPECT_EQ(terminal.wait_for(on_screen(after_point)), on_screen(after_point));
    terminal.type("\n\x04");  // Enter, then the end of the input
    const int status = terminal.wait_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(terminal.after_pause(std::chrono::milliseconds(100)), on_screen(after_point));
}

}  // namespace

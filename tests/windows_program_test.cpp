// The Windows program run as Windows programs start it: its standard input
// a named pipe in message or byte mode (whose server may disconnect), an
// anonymous pipe or one in non-blocking mode, written in pieces of every
// size around the reader's capacity; its output a pipe with a small
// buffer, read slowly, or a non-blocking one smaller than a write, with no
// read waiting on it; a console, typed at through console input events
// (Ctrl-Z, Ctrl-C), its screen also opened for writing only; a full
// device.  Each run must print, say and end with what the same bytes read
// from a file give.
//
// They run under wine, which shows the host's root folder as drive Z: (and
// so its full device as Z:\dev\full).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console_reader.hpp"
#include "dialogue_texts.hpp"
#include "time_factor.hpp"
#include "windows_programs.hpp"

namespace {

// The most the program reads at a time.
constexpr std::size_t kReaderCapacity = translate_points::ConsoleReader::kCapacity;

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// A call of the system that fails fails the test, with the system's error.
void check(bool succeeded, const char* call) {
    if (!succeeded) {
        throw std::runtime_error(std::string(call) + " failed: system error " + std::to_string(GetLastError()));
    }
}

std::string utf8(std::wstring_view text) {
    std::string bytes(3 * text.size(), '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

bool write_all(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD put = 0;
        if (WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) == 0) return false;
        bytes.remove_prefix(put);
    }
    return true;
}

void rewind(HANDLE file) {
    check(SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER, "SetFilePointer");
}

std::string contents_of(HANDLE file) {
    rewind(file);
    std::string contents;
    char block[1 << 16];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) != 0 && got > 0) contents.append(block, got);
    return contents;
}

std::wstring temporary_path() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    check(GetTempPathW(MAX_PATH + 1, folder) != 0 && GetTempFileNameW(folder, L"tp", 0, path) != 0, "GetTempFileNameW");
    return path;
}

// A file in the temporary folder that holds contents, gone when its handle
// closes.
Handle temporary_file(std::string_view contents = {}) {
    Handle file(CreateFileW(temporary_path().c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    check(file.get() != INVALID_HANDLE_VALUE, "CreateFileW");
    check(write_all(file.get(), contents), "WriteFile");
    rewind(file.get());
    return file;
}

struct Pipe {
    Handle read;
    Handle write;
};

Pipe anonymous_pipe(DWORD buffer_size = 0) {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    check(CreatePipe(&read, &write, nullptr, buffer_size) != 0, "CreatePipe");
    return {Handle(read), Handle(write)};
}

// A named pipe, both ends: the server's is the test's, the client's the
// program's, which reads from it (kToTheProgram) or writes to it.  In
// message mode each write is a message, and the program reads each as one
// (the test reads the program's as bytes); else it is bytes throughout.
// buffer_size is the size of the pipe's buffer.
enum class Flow { kToTheProgram, kFromTheProgram };
Pipe named_pipe(Flow flow, bool messages, DWORD buffer_size) {
    static int made = 0;
    const std::wstring name = L"\\\\.\\pipe\\translate-points-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++made);
    const bool inbound = flow == Flow::kFromTheProgram;
    const DWORD type =
        messages ? PIPE_TYPE_MESSAGE | (inbound ? PIPE_READMODE_BYTE : PIPE_READMODE_MESSAGE) : PIPE_TYPE_BYTE;
    Handle server(CreateNamedPipeW(
        name.c_str(), (inbound ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND) | FILE_FLAG_FIRST_PIPE_INSTANCE,
        type | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, buffer_size, buffer_size, 0, nullptr));
    check(server.get() != INVALID_HANDLE_VALUE, "CreateNamedPipeW");
    Handle client(CreateFileW(name.c_str(), inbound ? GENERIC_WRITE : GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr));
    check(client.get() != INVALID_HANDLE_VALUE, "CreateFileW");
    if (inbound) return {std::move(server), std::move(client)};
    if (messages) {
        DWORD mode = PIPE_READMODE_MESSAGE;
        check(SetNamedPipeHandleState(client.get(), &mode, nullptr, nullptr) != 0, "SetNamedPipeHandleState");
    }
    return {std::move(client), std::move(server)};
}

// PIPE_NOWAIT: a read of an empty pipe fails with ERROR_NO_DATA, a write to
// a full one writes what fits, perhaps nothing.
void make_non_blocking(HANDLE end) {
    DWORD mode = PIPE_NOWAIT;
    check(SetNamedPipeHandleState(end, &mode, nullptr, nullptr) != 0, "SetNamedPipeHandleState");
}

struct StandardHandles {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    HANDLE error = nullptr;
};

// Runs command with these standard handles, the only ones it inherits (as
// copies made for it), to its end; returns its exit status.  It runs in a
// job that ends it, and whatever it starts, with this test: where a run
// takes more than half a minute, and where ctest ends the test.
DWORD run(std::wstring command, const StandardHandles& handles, DWORD flags = 0) {
    const Handle job(CreateJobObjectW(nullptr, nullptr));
    check(job != nullptr, "CreateJobObjectW");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    check(SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits) != 0,
          "SetInformationJobObject");

    const auto inheritable = [](HANDLE handle) {
        HANDLE copy = nullptr;
        if (handle != nullptr) {
            check(DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                                  DUPLICATE_SAME_ACCESS) != 0,
                  "DuplicateHandle");
        }
        return Handle(copy);
    };
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process{};
    {
        const Handle input = inheritable(handles.input);
        const Handle output = inheritable(handles.output);
        const Handle error = inheritable(handles.error);
        startup.hStdInput = input.get();
        startup.hStdOutput = output.get();
        startup.hStdError = error.get();
        // Wine now and then fails to start a process (ERROR_INTERNAL_ERROR):
        // asked again.
        bool created = false;
        for (int attempt = 0; attempt < 3 && !created; ++attempt) {
            created = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, flags | CREATE_SUSPENDED, nullptr,
                                     nullptr, &startup, &process) != 0;
            if (!created && GetLastError() != ERROR_INTERNAL_ERROR) break;
        }
        check(created, "CreateProcessW");
    }
    const Handle program(process.hProcess);
    const Handle thread(process.hThread);
    if (AssignProcessToJobObject(job.get(), program.get()) == 0) {
        TerminateProcess(program.get(), 255);
        check(false, "AssignProcessToJobObject");
    }
    ResumeThread(thread.get());
    DWORD status = 255;
    // Half a minute, on a slow machine times its factor.
    const int factor = translate_points::tests::time_factor();
    if (WaitForSingleObject(program.get(), 30'000 * static_cast<DWORD>(factor)) != WAIT_OBJECT_0) {
        TerminateJobObject(job.get(), status);
        WaitForSingleObject(program.get(), INFINITE);
        ADD_FAILURE() << "the program did not end within " << 30 * factor << " s";
    }
    GetExitCodeProcess(program.get(), &status);
    return status;
}

std::wstring in_quotes(std::wstring_view word) { return L"\"" + std::wstring(word) + L"\""; }

// A file, or a pipe: anonymous, or named in byte or message mode.
enum class Channel { kFile, kAnonymousPipe, kBytePipe, kMessagePipe };

// The standard input: from a file, or through a pipe, written in pieces of
// these sizes in turn and over again, with a pause after each.  A piece of
// no bytes is a write of none: an empty message on a message pipe.  The
// program's end of the pipe may be in non-blocking mode; a named pipe's
// server may end the connection (DisconnectNamedPipe) where it would else
// just close its end.
struct Input {
    Channel channel = Channel::kFile;
    std::vector<std::size_t> pieces = {SIZE_MAX};
    DWORD pause_ms = 0;
    bool non_blocking = false;
    bool server_disconnects = false;
};
// The standard output: to a file, or through a pipe with a buffer of this
// size (the program's end perhaps in non-blocking mode), read in pieces of
// at most piece bytes, with a pause after each.  Where reads_wait is
// false, the reader takes only what the pipe holds, so that no read is
// waiting on it when the program writes.
struct Output {
    Channel channel = Channel::kFile;
    bool non_blocking = false;
    DWORD buffer_size = 0;
    std::size_t piece = std::size_t{1} << 16;
    DWORD pause_ms = 0;
    bool reads_wait = true;
};

struct Outcome {
    std::string output;
    std::string messages;  // standard error, always a file
    DWORD status = 0;
};

void feed(Handle pipe, const std::string& text, const Input& input) {
    std::size_t at = 0;
    for (std::size_t i = 0; at < text.size(); ++i) {
        const std::size_t size = std::min(input.pieces[i % input.pieces.size()], text.size() - at);
        DWORD put = 0;
        if (WriteFile(pipe.get(), text.data() + at, static_cast<DWORD>(size), &put, nullptr) == 0) return;
        at += put;
        if (input.pause_ms != 0) Sleep(input.pause_ms);
    }
    // Until the program has read it all: a named pipe's server that closes
    // first may take the unread messages with it.
    FlushFileBuffers(pipe.get());
    // As a named pipe's server ends a connection (and its handle closes).
    if (input.server_disconnects) DisconnectNamedPipe(pipe.get());
}

void collect(Handle pipe, std::string& into, const Output& output) {
    std::string piece(output.piece, '\0');
    for (;;) {
        auto want = static_cast<DWORD>(piece.size());
        if (!output.reads_wait) {
            DWORD held = 0;
            if (PeekNamedPipe(pipe.get(), nullptr, 0, nullptr, &held, nullptr) == 0) return;
            if (held == 0) {
                Sleep(1);
                continue;
            }
            want = std::min(want, held);
        }
        DWORD got = 0;
        if (ReadFile(pipe.get(), piece.data(), want, &got, nullptr) == 0) return;
        into.append(piece.data(), got);
        if (output.pause_ms != 0) Sleep(output.pause_ms);
    }
}

// A buffer_size of 0 is the system's own for an anonymous pipe, 64 KiB for
// a named one.
Pipe pipe_for(Channel channel, Flow flow, DWORD buffer_size) {
    if (channel == Channel::kAnonymousPipe) return anonymous_pipe(buffer_size);
    return named_pipe(flow, channel == Channel::kMessagePipe, buffer_size != 0 ? buffer_size : 1 << 16);
}

Outcome run_program(const std::string& text, const Input& input = {}, const Output& output = {}) {
    std::string collected;
    // The threads end when the program's ends of their pipes close, after
    // its run (or where the run fails): these are declared last.
    std::jthread feeder;
    std::jthread collector;
    Handle program_input;
    Handle program_output;
    const Handle messages = temporary_file();

    if (input.channel == Channel::kFile) {
        program_input = temporary_file(text);
    } else {
        Pipe pipe = pipe_for(input.channel, Flow::kToTheProgram, 0);
        if (input.non_blocking) make_non_blocking(pipe.read.get());
        program_input = std::move(pipe.read);
        feeder = std::jthread(feed, std::move(pipe.write), std::cref(text), std::cref(input));
    }
    if (output.channel == Channel::kFile) {
        program_output = temporary_file();
    } else {
        Pipe pipe = pipe_for(output.channel, Flow::kFromTheProgram, output.buffer_size);
        if (output.non_blocking) make_non_blocking(pipe.write.get());
        program_output = std::move(pipe.write);
        collector = std::jthread(collect, std::move(pipe.read), std::ref(collected), std::cref(output));
    }

    Outcome outcome;
    outcome.status = run(in_quotes(kProgram), {program_input.get(), program_output.get(), messages.get()});
    outcome.messages = contents_of(messages.get());
    if (output.channel == Channel::kFile) outcome.output = contents_of(program_output.get());
    program_input.reset();
    program_output.reset();
    feeder = {};
    collector = {};
    if (output.channel != Channel::kFile) outcome.output = std::move(collected);
    return outcome;
}

// The same bytes, or where they first differ.
void expect_same_bytes(const char* what, const std::string& got, const std::string& expected) {
    if (got == expected) return;
    const auto at = static_cast<std::size_t>(
        std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first - got.begin());
    const std::size_t from = at < 20 ? 0 : at - 20;
    ADD_FAILURE() << "the " << what << " (" << got.size() << " bytes) differs from the expected (" << expected.size()
                  << " bytes) at byte " << at << ":\n  got      " << testing::PrintToString(got.substr(from, 60))
                  << "\n  expected " << testing::PrintToString(expected.substr(from, 60));
}

// The same outcome.
void expect_same(const Outcome& got, const Outcome& expected) {
    EXPECT_EQ(got.status, expected.status);
    expect_same_bytes("messages", got.messages, expected.messages);
    expect_same_bytes("output", got.output, expected.output);
}

// An offset and points as a file may hold them: numbers of every length,
// plain and in exponent form, LF and CR LF line ends, a line that is no
// number every refusal_every lines, and now and then a line of blanks
// longer than a read.
std::string points_text(std::size_t size, std::size_t refusal_every) {
    static const char* const kLines[] = {"1\n",
                                         "-2.5\r\n",
                                         "  3.25e1\n",
                                         "123456.789\n",
                                         "0.000001\n",
                                         "7\r\n",
                                         "+42.125\n",
                                         "-0\n",
                                         "9999999.5\n",
                                         "\t.5\n",
                                         "65536\n",
                                         "1.175494351e-38\n",
                                         "-340282346638528859811704183484516925440\n"};
    std::string text = "10\n20\n";
    for (std::size_t i = 1; text.size() < size; ++i) {
        text += kLines[i % std::size(kLines)];
        if (i % refusal_every == 0) text += "N/A\n";
        if (i % 50'021 == 0) text += std::string(kReaderCapacity + 99, ' ') + "5\n";
    }
    return text;
}

// Of every size from 8 below the reader's capacity to 8 above, each with an
// empty piece after it, and a few tiny ones: a read ends before, at and
// after each.
std::vector<std::size_t> pieces_around_the_capacity() {
    std::vector<std::size_t> pieces = {1, 0, 2, 0, 0, 3};
    for (std::size_t size = kReaderCapacity - 8; size <= kReaderCapacity + 8; ++size) {
        pieces.push_back(size);
        pieces.push_back(0);
    }
    return pieces;
}

// Enough for every piece above, once.
const std::string& large_input() {
    static const std::string text = points_text(18 * kReaderCapacity, 1009);
    return text;
}

struct Delivery {
    const char* name;
    Input input;
};
void PrintTo(const Delivery& delivery, std::ostream* out) { *out << delivery.name; }

class InputThroughAPipe : public testing::TestWithParam<Delivery> {};

TEST_P(InputThroughAPipe, GivesWhatTheSameBytesFromAFileGive) {
    static const Outcome from_file = run_program(large_input());
    expect_same(run_program(large_input(), GetParam().input), from_file);
}

INSTANTIATE_TEST_SUITE_P(
    , InputThroughAPipe,
    testing::Values(
        Delivery{"MessagesOfEverySizeAroundTheReadersCapacity",
                 {.channel = Channel::kMessagePipe, .pieces = pieces_around_the_capacity()}},
        // Longer than the pipe's buffer and than many reads.
        Delivery{"OneMessage", {.channel = Channel::kMessagePipe}},
        Delivery{"AnonymousPipe", {.channel = Channel::kAnonymousPipe, .pieces = pieces_around_the_capacity()}},
        // The program finds it empty, and waits.
        Delivery{
            "NonBlockingPipe",
            {.channel = Channel::kAnonymousPipe, .pieces = {4096, 1, 7, 65537}, .pause_ms = 1, .non_blocking = true}},
        // The server ends the connection once the program has read all:
        // the program's next read finds the pipe no longer connected.
        Delivery{
            "MessagesFromAServerThatDisconnects",
            {.channel = Channel::kMessagePipe, .pieces = pieces_around_the_capacity(), .server_disconnects = true}},
        Delivery{"BytesFromAServerThatDisconnects", {.channel = Channel::kBytePipe, .server_disconnects = true}}),
    [](const testing::TestParamInfo<Delivery>& info) { return info.param.name; });

struct Reading {
    const char* name;
    Output output;
};
void PrintTo(const Reading& reading, std::ostream* out) { *out << reading.name; }

class OutputThroughAPipe : public testing::TestWithParam<Reading> {};

TEST_P(OutputThroughAPipe, GetsWhatAFileGets) {
    static const std::string input = points_text(3000, 97);
    static const Outcome to_file = run_program(input);
    expect_same(run_program(input, {}, GetParam().output), to_file);
}

INSTANTIATE_TEST_SUITE_P(
    , OutputThroughAPipe,
    testing::Values(
        Reading{"SmallPipeReadSlowlyInSmallPieces",
                {.channel = Channel::kAnonymousPipe, .buffer_size = 256, .piece = 61, .pause_ms = 1}},
        // Each write takes what fits, perhaps nothing.
        Reading{
            "NonBlockingPipeReadSlowly",
            {.channel = Channel::kAnonymousPipe, .non_blocking = true, .buffer_size = 256, .piece = 61, .pause_ms = 1}},
        // With no read waiting, a write takes nothing unless the whole of
        // it fits (in message mode always, and under wine in byte mode
        // too), and the pipe holds less than one block of the output.
        Reading{"NonBlockingMessagePipeSmallerThanABlock",
                {.channel = Channel::kMessagePipe,
                 .non_blocking = true,
                 .buffer_size = 256,
                 .piece = 61,
                 .pause_ms = 1,
                 .reads_wait = false}},
        Reading{"NonBlockingPipeSmallerThanABlock",
                {.channel = Channel::kAnonymousPipe,
                 .non_blocking = true,
                 .buffer_size = 256,
                 .piece = 61,
                 .pause_ms = 1,
                 .reads_wait = false}}),
    [](const testing::TestParamInfo<Reading>& info) { return info.param.name; });

std::string hexadecimal(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string digits;
    for (const char c : bytes) {
        digits += kDigits[static_cast<unsigned char>(c) >> 4];
        digits += kDigits[static_cast<unsigned char>(c) & 0xf];
    }
    return digits;
}

struct OnConsole {
    std::string screen;  // its lines, each without the blanks at its end
    Outcome outcome;     // with what went to files
};

// The program on a console of its own, the console host's, where keys are
// typed ("\n" is Enter, "\x1a" Ctrl-Z).  streams has a letter for its
// standard input, output and error: "c" for the console, "w" for the
// console opened for writing only, "h" for a file here, or, for the output,
// the handle given.
OnConsole run_on_console_once(std::string_view keys, std::wstring_view streams, HANDLE output) {
    const std::wstring screen_path = temporary_path();
    const Handle output_file = temporary_file();
    const Handle messages = temporary_file();
    const std::string typed = hexadecimal(keys);
    const std::wstring command = in_quotes(kConsoleHost) + L" " + in_quotes(kProgram) + L" " + in_quotes(screen_path) +
                                 L" " + std::wstring(streams) + L" " +
                                 in_quotes(std::wstring(typed.begin(), typed.end()));
    OnConsole run_there;
    run_there.outcome.status =
        run(command, {nullptr, output != nullptr ? output : output_file.get(), messages.get()}, CREATE_NO_WINDOW);
    run_there.outcome.output = contents_of(output_file.get());
    run_there.outcome.messages = contents_of(messages.get());
    const Handle screen(CreateFileW(screen_path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    check(screen.get() != INVALID_HANDLE_VALUE, "CreateFileW");
    run_there.screen = contents_of(screen.get());
    return run_there;
}

// The console host's status where it has no console to run the program on:
// wine now and then starts it without the new console asked for, and that
// run is made again.
constexpr DWORD kHostWithoutConsole = 254;

OnConsole run_on_console(std::string_view keys, std::wstring_view streams, HANDLE output = nullptr) {
    for (int attempt = 1;; ++attempt) {
        OnConsole run_there = run_on_console_once(keys, streams, output);
        if (run_there.outcome.status != kHostWithoutConsole || attempt == 3) return run_there;
    }
}

TEST(CtrlZOnTheConsole, EndsTheInputAtTheStartOfALineAndIsACharacterElsewhere) {
    const struct {
        std::string keys;
        std::string same_as;  // the bytes of a file that give the same run
    } cases[] = {
        // At the start of a line, then Enter: nothing after it is read.
        {"10\n20\n1\n2\n\x1a\n3\n4\n", "10\r\n20\r\n1\r\n2\r\n"},
        {"10\n20\n1\n\x1a"
         "5\n2\n",
         "10\r\n20\r\n1\r\n"},
        {"\x1a\n10\n", ""},
        // Elsewhere, a character of its line: dropped after a number with
        // the rest of the line, no number before one.
        {"10\n20\n2\x1a"
         "3\n4\n\x1a\n",
         "10\r\n20\r\n2\x1a"
         "3\r\n4\r\n"},
        {"10\n \x1a\n20\n1\n2\n\x1a\n", "10\r\n \x1a\r\n20\r\n1\r\n2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        expect_same(run_on_console(c.keys, L"chh").outcome, run_program(c.same_as));
    }
}

// The program's texts, from its source, as the console's screen shows them:
// without the blanks at the ends of its lines, which the console host
// leaves out.
std::string on_the_screen(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        if (c == '\n') {
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        }
        shown += c;
    }
    return shown;
}

// The screen once the offset 10, 20 is typed, up to the first point.
const std::string kScreenUpToTheFirstPoint = on_the_screen(translate_points::dialogue_texts::kOpening) + "10\n20\n" +
                                             on_the_screen(translate_points::dialogue_texts::kAcknowledgement);

TEST(ProgramOnTheConsole, ShowsTheDialogueBetweenTheEchoedLinesAndTheMessages) {
    // Its output and messages through the console's handle, or through one
    // opened for writing only.
    for (const wchar_t* streams : {L"ccc", L"cww"}) {
        SCOPED_TRACE(utf8(streams));
        const OnConsole run_there = run_on_console("10\n20\nN/A\n1\n2\n\x1a\n", streams);
        EXPECT_EQ(run_there.screen,
                  kScreenUpToTheFirstPoint +
                      "N/A\n"
                      "translate-points: line 3: x: not a number: \"N/A\"; waiting for x again\n"
                      "1\n"
                      "2\n" +
                      on_the_screen(translate_points::dialogue_texts::result("11.000000", "22.000000")) + "^Z\n");
        EXPECT_EQ(run_there.outcome.status, 0);
    }
}

TEST(CtrlCOnTheConsole, EndsTheProgramAtOnceWithTheStatusThatSaysSo) {
    // Pressed while the program waits for a y ("\x03" is Ctrl-C): nothing
    // more is printed.
    const OnConsole run_there = run_on_console("10\n20\n1\n\x03", L"ccc");
    EXPECT_EQ(run_there.screen, kScreenUpToTheFirstPoint + "1\n");
    EXPECT_EQ(run_there.outcome.status, STATUS_CONTROL_C_EXIT);
}

// The system's words for an error as the program gives them: without the
// line end and the final period.
std::wstring system_text(DWORD error, LANGID language = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)) {
    wchar_t* text = nullptr;
    const DWORD size =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, language, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring words(text, size);
    LocalFree(text);
    while (!words.empty() && std::wstring_view(L"\r\n.\u3002").find(words.back()) != std::wstring_view::npos) {
        words.pop_back();
    }
    return words;
}

// Writes to it fail for want of room (wine: the host's /dev/full).
Handle full_device() {
    Handle device(CreateFileW(L"Z:\\dev\\full", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr));
    check(device.get() != INVALID_HANDLE_VALUE, "CreateFileW");
    return device;
}

// A message quoting the system, on a system in the language that ctest
// names in EXPECTED_SYSTEM_LANGUAGE (de-DE, ru-RU, ja-JP), or in English.
class SystemMessages : public testing::Test {
protected:
    void SetUp() override {
        wchar_t expected[LOCALE_NAME_MAX_LENGTH] = L"";
        if (GetEnvironmentVariableW(L"EXPECTED_SYSTEM_LANGUAGE", expected, LOCALE_NAME_MAX_LENGTH) == 0) return;
        wchar_t language[LOCALE_NAME_MAX_LENGTH] = L"";
        LCIDToLocaleName(GetUserDefaultUILanguage(), language, LOCALE_NAME_MAX_LENGTH, 0);
        ASSERT_EQ(utf8(language), utf8(expected)) << "the system is not in the language asked for";
        ASSERT_NE(utf8(text_), utf8(system_text(ERROR_DISK_FULL, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US))))
            << "the system has no words of its own for a full disk";
    }

    const std::wstring text_ = system_text(ERROR_DISK_FULL);
    const std::string message_ = "translate-points: write error: " + utf8(text_);
};

// Through the console's handle, or through one opened for writing only.
TEST_F(SystemMessages, ReachTheConsoleAsTheSystemsOwnText) {
    const Handle full = full_device();
    for (const wchar_t* streams : {L"chc", L"chw"}) {
        SCOPED_TRACE(utf8(streams));
        const OnConsole run_there = run_on_console("", streams, full.get());
        EXPECT_EQ(run_there.screen, message_ + "\n");
        EXPECT_EQ(run_there.outcome.status, 1);
    }
}

TEST_F(SystemMessages, ReachAFileInUtf8) {
    const Handle full = full_device();
    const OnConsole run_there = run_on_console("", L"chh", full.get());
    EXPECT_EQ(run_there.outcome.messages, message_ + "\r\n");
    EXPECT_EQ(run_there.outcome.status, 1);
}

// A process may have no standard input or output at all.
TEST(MissingStandardHandles, AreReportedAsTheSystemSaysWithStatus1) {
    std::string opening;
    for (const char c : translate_points::dialogue_texts::kOpening) {
        if (c == '\n') opening += '\r';  // as in a file
        opening += c;
    }
    const std::string invalid_handle = utf8(system_text(ERROR_INVALID_HANDLE));
    const Handle input = temporary_file("10\n20\n1\n2\n");
    const Handle output = temporary_file();
    const Handle messages = temporary_file();

    EXPECT_EQ(run(in_quotes(kProgram), {nullptr, output.get(), messages.get()}), 1);
    EXPECT_EQ(contents_of(output.get()), opening);
    EXPECT_EQ(contents_of(messages.get()), "translate-points: read error: " + invalid_handle + "\r\n");

    const Handle more_messages = temporary_file();
    EXPECT_EQ(run(in_quotes(kProgram), {input.get(), nullptr, more_messages.get()}), 1);
    EXPECT_EQ(contents_of(more_messages.get()), "translate-points: write error: " + invalid_handle + "\r\n");
}

}  // namespace

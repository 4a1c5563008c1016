// Runs the built translate-points (or the program that the environment's
// TRANSLATE_POINTS_PROGRAM names) as a child process, the way a shell does,
// with its input fed from a thread and both outputs read as they come.  A
// program that runs past its time limit is killed, and the run throws: the
// program hung.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace program_runner {

// How long a run of the program, or a wait in a terminal, may take before
// the program is taken to hang: a few seconds natively, more under an
// emulator (qemu-user), and on a slow machine all of it times
// TRANSLATE_POINTS_TIME_FACTOR, a whole number from 1 to 100 in the
// environment as the tests run (where unset then, as the build was
// configured; 1 where unset in both).  Throws where it is anything else.
std::chrono::milliseconds time_limit(std::chrono::milliseconds native);
inline constexpr std::chrono::milliseconds kUsualTimeLimit{10'000};

enum class Stdin { kPipe, kFile, kClosed };
// kDevFull: /dev/full, which Linux has (the run fails where it is missing).
// kFile: a file, read into Outcome::out once the program has ended.
enum class Stdout { kPipe, kDevFull, kClosed, kPipeClosedByReader, kFile };
// kWithStdout: the same descriptor as standard output, as 2>&1 gives.
enum class Stderr { kPipe, kDevFull, kClosed, kWithStdout };

struct Options {
    Stdin in = Stdin::kPipe;  // a file holds the whole input
    Stdout out = Stdout::kPipe;
    Stderr err = Stderr::kPipe;
    bool ignore_sigpipe = false;
    // As a shell may leave a shared descriptor.
    bool nonblocking_stdin = false;
    bool nonblocking_stdout = false;
    // Standard output is read a little at a time, with pauses.
    bool slow_reader = false;
    // Odd answers of the system calls (tests/system_call_faults.cpp), as
    // TRANSLATE_POINTS_FAULTS takes them; none where empty.  On Linux only,
    // whose dynamic loader takes LD_PRELOAD.
    std::string system_call_faults;
    std::vector<std::string> arguments;
    // A command run in place of the built program, the arguments after it
    // (the runner's own tests give it a stand-in); the built program where
    // empty.
    std::vector<std::string> command;
    // Standard output beyond this many bytes is read but not kept.
    std::size_t keep_output = std::size_t{1} << 26;
    // Natively; see time_limit.
    std::chrono::milliseconds time_limit = kUsualTimeLimit;
};

// Writes the whole input to the descriptor; returns early when the program
// stops reading.  write_all(fd, bytes) does the writing and says whether the
// program still reads.
using InputWriter = std::function<void(const std::function<bool(std::string_view)>& write_all)>;

struct Outcome {
    std::string out;
    std::string err;
    std::size_t out_size = 0;  // all of it, kept or not
    int wait_status = 0;
    long peak_rss_kib = 0;
    unsigned long system_call_faults = 0;  // how many odd answers the program got
};

// Whether the program runs under an emulator (qemu-user, in a cross build):
// its peak RSS is then the emulator's and the program's together.  (A cross
// build whose programs run natively, through the target's own loader, is
// not emulated.)
bool program_is_emulated();

Outcome run(const InputWriter& input, const Options& options = {});
Outcome run(const std::string& input, const Options& options = {});

// How the program's standard input reaches the terminal: as the terminal
// itself, or through /dev/tty, the name of whichever terminal a process has.
enum class TerminalInput { kItself, kThroughDevTty };

// One standard stream of the program sent away from its terminal, as
// "> points.txt", "| cat" or "2> errors.txt" sends it: into a file or a
// pipe.  What it got is read once the program has ended (a pipe holds the
// little that a typed dialogue writes).
struct Redirection {
    enum class Stream { kOutput, kMessages } stream;
    enum class Into { kFile, kPipe } into;
};

// Keys typed at a pseudo-terminal, and the screen read back; echo: whether
// the terminal echoes what is typed, as terminals do unless told not to.
// Input, output and messages are all on the terminal, but for the stream
// that away sends elsewhere.
class Terminal {
public:
    explicit Terminal(bool echo = true, TerminalInput input = TerminalInput::kItself,
                      std::optional<Redirection> away = std::nullopt);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void type(const std::string& keys);
    // Reads the screen until it ends with tail, and returns all of it so
    // far; throws where tail does not come within the time limit.
    const std::string& wait_for(const std::string& tail);
    // The screen after a pause in which nothing more is expected.
    const std::string& after_pause(std::chrono::milliseconds pause);
    // Waits for the program to end; throws where it does not end within
    // the time limit.
    int wait_status();
    // All that the stream sent away got, once wait_status has returned.
    std::string sent_away();

private:
    // Reads what comes until done() or the deadline; returns done().
    bool read_until(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline);

    int master_ = -1;
    int child_ = -1;
    std::optional<Redirection> away_;
    int away_fd_ = -1;  // the file, or the pipe's end that reads
    bool reaped_ = false;
    std::string screen_;
};

}  // namespace program_runner

// Runs the built translate-points as a child process, the way a shell does,
// with its input fed from a thread and both outputs read as they come.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace program_runner {

// The dialogue's texts as the program must print them.
inline const std::string kOpening =
    "Created by: Kestrin. With Ideas From: Tolvane\n"
    "Please input x <enter> y <enter> \n";
inline const std::string kAcknowledgement =
    "Thank You\n"
    "\n\n Please input coordinates to compute, in same format as above:\n";
inline const std::string kHeader = "\n\n Coordinates:\n";

enum class Stdin { kPipe, kFile, kClosed };
enum class Stdout { kPipe, kDevFull, kClosed, kPipeClosedByReader };
enum class Stderr { kPipe, kDevFull, kClosed };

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
    // TRANSLATE_POINTS_FAULTS takes them; none where empty.
    std::string system_call_faults;
    std::vector<std::string> arguments;
    // Standard output beyond this many bytes is read but not kept.
    std::size_t keep_output = std::size_t{1} << 26;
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
// its peak RSS is then the emulator's and the program's together.
bool program_is_emulated();

Outcome run(const InputWriter& input, const Options& options = {});
Outcome run(const std::string& input, const Options& options = {});

// Keys typed at a pseudo-terminal, and the screen read back.
class Terminal {
public:
    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void type(const std::string& keys);
    // Reads the screen until it ends with tail or limit_ms have passed, and
    // returns all of it so far.
    const std::string& wait_for(const std::string& tail, int limit_ms = 10'000);
    int wait_status();

private:
    int master_ = -1;
    int child_ = -1;
    bool reaped_ = false;
    std::string screen_;
};

}  // namespace program_runner

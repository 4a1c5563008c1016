#include "program_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#if __has_include(<pty.h>)
#include <pty.h>  // forkpty: glibc
#else
#include <util.h>  // forkpty: the BSDs and macOS
#endif
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "program_command.hpp"
#include "time_factor.hpp"

namespace program_runner {
namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

// Where the program finds the library of odd system-call answers (on Linux,
// whose loader takes LD_PRELOAD): in its environment, natively or through
// the target's own loader, and under an emulator in the environment the
// emulator gives it (a library of the target's in the emulator's own would
// not load).
void preload_system_call_faults(const std::string& faults, const std::string& log) {
    setenv("TRANSLATE_POINTS_FAULTS", faults.c_str(), 1);
    setenv("TRANSLATE_POINTS_FAULTS_LOG", log.c_str(), 1);
    if (kProgramIsEmulated) {
        setenv("QEMU_SET_ENV", (std::string("LD_PRELOAD=") + kSystemCallFaultsLibrary).c_str(), 1);
    } else {
        setenv("LD_PRELOAD", kSystemCallFaultsLibrary, 1);
    }
    // The sanitizers' runtime wants to be loaded first, before the library.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
}

// In the child: descriptor fd on /dev/full, which takes no byte (Linux has
// it; macOS does not).  Where it cannot be opened, the child ends with
// status 127, saying why on the runner's pipe of its messages, so that the
// test fails for it and does not run the program on the test's own output.
void on_dev_full(int fd, int messages) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) {
        const std::string why = std::string("program_runner: /dev/full: ") + std::strerror(errno) + "\n";
        [[maybe_unused]] const ssize_t said = write(messages, why.data(), why.size());
        _exit(127);
    }
    dup2(full, fd);
}

// A temporary file holding text, open for reading.
int file_holding(const std::string& text) {
    char path[] = "/tmp/translate-points-input-XXXXXX";
    const int fd = mkstemp(path);
    check(fd >= 0, "mkstemp");
    unlink(path);
    for (std::string_view left = text; !left.empty();) {
        const ssize_t put = write(fd, left.data(), left.size());
        check(put > 0, "write to the input file");
        left.remove_prefix(static_cast<std::size_t>(put));
    }
    check(lseek(fd, 0, SEEK_SET) == 0, "lseek");
    return fd;
}

// What is left to read of a file or pipe, up to its end.
std::string rest_of(int fd) {
    std::string text;
    char buffer[1 << 16];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// The whole of a file, from its start.
std::string contents(int fd) {
    check(lseek(fd, 0, SEEK_SET) == 0, "lseek");
    return rest_of(fd);
}

// Starts the program (or command, where given), with arguments, in this
// (child) process: the program built beside the tests, or the one that
// TRANSLATE_POINTS_PROGRAM names (an installed or unpacked build), started
// the same way.
[[noreturn]] void exec_program(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& command = {}) {
    std::vector<char*> argv;
    if (command.empty()) {
        for (const char* word : kProgramCommand) argv.push_back(const_cast<char*>(word));
        if (char* tested = std::getenv("TRANSLATE_POINTS_PROGRAM"); tested != nullptr && *tested != '\0') {
            argv.back() = tested;
        }
    }
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

}  // namespace

bool program_is_emulated() { return kProgramIsEmulated; }

std::chrono::milliseconds time_limit(std::chrono::milliseconds native) {
    return (kProgramIsEmulated ? 6 * native : native) * translate_points::tests::time_factor(kConfiguredTimeFactor);
}

namespace {

Outcome run(const InputWriter& input, int input_file, const Options& options) {
    // Before the child and the writer start, as it may throw.
    const auto limit = time_limit(options.time_limit);
    // A program that stops reading must not take the test down with it.
    signal(SIGPIPE, SIG_IGN);
#if !defined(__linux__)
    check(options.system_call_faults.empty(), "odd answers of the system calls are given on Linux only");
#endif
    int in[2];
    int out[2];
    int err[2];
    check(pipe(in) == 0 && pipe(out) == 0 && pipe(err) == 0, "pipe");
    char log[] = "/tmp/translate-points-faults-XXXXXX";
    if (!options.system_call_faults.empty()) {
        const int fd = mkstemp(log);
        check(fd >= 0, "mkstemp");
        close(fd);
    }
    const int output_file = options.out == Stdout::kFile ? file_holding("") : -1;
    const pid_t child = fork();
    check(child >= 0, "fork");
    if (child == 0) {
        switch (options.in) {
        case Stdin::kPipe:
            dup2(in[0], STDIN_FILENO);
            if (options.nonblocking_stdin) fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK);
            break;
        case Stdin::kFile:
            dup2(input_file, STDIN_FILENO);
            break;
        case Stdin::kClosed:
            close(STDIN_FILENO);
            break;
        }
        switch (options.err) {
        case Stderr::kPipe:
            dup2(err[1], STDERR_FILENO);
            break;
        case Stderr::kDevFull:
            on_dev_full(STDERR_FILENO, err[1]);
            break;
        case Stderr::kClosed:
            close(STDERR_FILENO);
            break;
        case Stderr::kWithStdout:
            break;  // once standard output is set
        }
        switch (options.out) {
        case Stdout::kPipe:
        case Stdout::kPipeClosedByReader:
            dup2(out[1], STDOUT_FILENO);
            break;
        case Stdout::kDevFull:
            on_dev_full(STDOUT_FILENO, err[1]);
            break;
        case Stdout::kClosed:
            close(STDOUT_FILENO);
            break;
        case Stdout::kFile:
            dup2(output_file, STDOUT_FILENO);
            break;
        }
        if (options.err == Stderr::kWithStdout) dup2(STDOUT_FILENO, STDERR_FILENO);
        if (options.nonblocking_stdout) fcntl(STDOUT_FILENO, F_SETFL, O_NONBLOCK);
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1], input_file, output_file}) {
            if (fd > STDERR_FILENO) close(fd);
        }
        signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
        if (!options.system_call_faults.empty()) preload_system_call_faults(options.system_call_faults, log);
        exec_program(options.arguments, options.command);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (input_file >= 0) close(input_file);
    if (options.out == Stdout::kPipeClosedByReader || options.out == Stdout::kFile) {
        close(out[0]);
        out[0] = -1;
    }

    std::thread writer([fd = in[1], &input] {
        input([fd](std::string_view bytes) {
            while (!bytes.empty()) {
                const ssize_t put = write(fd, bytes.data(), bytes.size());
                if (put <= 0) return false;
                bytes.remove_prefix(static_cast<std::size_t>(put));
            }
            return true;
        });
        close(fd);
    });

    Outcome outcome;
    std::vector<pollfd> fds;
    if (out[0] >= 0) fds.push_back({out[0], POLLIN, 0});
    fds.push_back({err[0], POLLIN, 0});
    std::vector<char> buffer(options.slow_reader ? 4096 : 1 << 16);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool hung = false;
    while (!fds.empty()) {
        // Rounded up: poll waits at least that long, so that no hang is
        // declared before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(fds.data(), fds.size(), static_cast<int>(left.count())) == 0) {
            // Its pipes close with it, which ends the writer too.
            hung = true;
            kill(child, SIGKILL);
            for (const pollfd& entry : fds) close(entry.fd);
            break;
        }
        if (options.slow_reader) std::this_thread::sleep_for(std::chrono::microseconds(500));
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            const ssize_t got = read(fds[i].fd, buffer.data(), buffer.size());
            if (got <= 0) {
                close(fds[i].fd);
                fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            const auto size = static_cast<std::size_t>(got);
            if (fds[i].fd == err[0]) {
                outcome.err.append(buffer.data(), size);
                continue;
            }
            outcome.out_size += size;
            if (outcome.out.size() < options.keep_output) outcome.out.append(buffer.data(), size);
        }
    }
    writer.join();
    rusage usage{};
    wait4(child, &outcome.wait_status, 0, &usage);
#if defined(__APPLE__)
    outcome.peak_rss_kib = usage.ru_maxrss / 1024;  // in bytes on macOS
#else
    outcome.peak_rss_kib = usage.ru_maxrss;  // in KiB on Linux
#endif
    if (output_file >= 0) {
        outcome.out = contents(output_file);
        outcome.out_size = outcome.out.size();
        close(output_file);
    }
    if (hung) {
        if (!options.system_call_faults.empty()) unlink(log);
        throw std::runtime_error("the program hangs: killed after " + std::to_string(limit.count()) + " ms");
    }
    if (!options.system_call_faults.empty()) {
        if (std::FILE* file = std::fopen(log, "r")) {
            check(std::fscanf(file, "faults %lu", &outcome.system_call_faults) == 1, "the faults' log");
            std::fclose(file);
        }
        unlink(log);
    }
    return outcome;
}

}  // namespace

Outcome run(const InputWriter& input, const Options& options) { return run(input, -1, options); }

Outcome run(const std::string& input, const Options& options) {
    if (options.in == Stdin::kFile) {
        return run([](const auto&) {}, file_holding(input), options);
    }
    return run([&input](const auto& write_all) { write_all(input); }, -1, options);
}

Terminal::Terminal(bool echo, TerminalInput input, std::optional<Redirection> away) : away_(away) {
    int away_write = -1;  // where the stream sent away goes
    if (away_ && away_->into == Redirection::Into::kFile) {
        away_fd_ = file_holding("");
        away_write = away_fd_;
    } else if (away_) {
        int ends[2];
        check(pipe(ends) == 0, "pipe");
        away_fd_ = ends[0];
        away_write = ends[1];
    }
    child_ = forkpty(&master_, nullptr, nullptr, nullptr);
    check(child_ >= 0, "forkpty");
    if (child_ == 0) {
        if (away_) {
            dup2(away_write, away_->stream == Redirection::Stream::kOutput ? STDOUT_FILENO : STDERR_FILENO);
            close(away_write);
            if (away_fd_ != away_write) close(away_fd_);
        }
        termios modes{};
        if (!echo && tcgetattr(STDIN_FILENO, &modes) == 0) {
            modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        }
        if (input == TerminalInput::kThroughDevTty) {
            const int tty = open("/dev/tty", O_RDONLY);
            if (tty < 0 || dup2(tty, STDIN_FILENO) < 0) _exit(127);
            close(tty);
        }
        exec_program({});
    }
    // A pipe ends once the program, its only writer, has.
    if (away_write != away_fd_) close(away_write);
}

Terminal::~Terminal() {
    if (!reaped_) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    close(master_);
    if (away_fd_ >= 0) close(away_fd_);
}

void Terminal::type(const std::string& keys) {
    check(write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size()), "write to terminal");
}

bool Terminal::read_until(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) {
    while (!done()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{master_, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(left.count())) <= 0) return done();
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return done();
        screen_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

const std::string& Terminal::wait_for(const std::string& tail) {
    const auto ends_with_tail = [&] {
        return screen_.size() >= tail.size() && screen_.compare(screen_.size() - tail.size(), tail.size(), tail) == 0;
    };
    const auto limit = time_limit(kUsualTimeLimit);
    if (!read_until(ends_with_tail, std::chrono::steady_clock::now() + limit)) {
        throw std::runtime_error("the program hangs: no " + testing::PrintToString(tail) + " within " +
                                 std::to_string(limit.count()) + " ms; the screen shows " +
                                 testing::PrintToString(screen_));
    }
    return screen_;
}

const std::string& Terminal::after_pause(std::chrono::milliseconds pause) {
    read_until([] { return false; }, std::chrono::steady_clock::now() + pause);
    return screen_;
}

int Terminal::wait_status() {
    // What it still shows is read meanwhile, so that it never waits for room
    // on the terminal.
    int status = 0;
    const auto ended = [&] { return waitpid(child_, &status, WNOHANG) == child_; };
    const auto limit = time_limit(kUsualTimeLimit);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ended()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error("the program hangs: it did not end within " + std::to_string(limit.count()) +
                                     " ms");
        }
        read_until([] { return false; }, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    }
    reaped_ = true;
    return status;
}

std::string Terminal::sent_away() {
    check(away_.has_value(), "no stream was sent away from the terminal");
    check(reaped_, "the program has not ended: what it sends away is read after its end");
    return away_->into == Redirection::Into::kFile ? contents(away_fd_) : rest_of(away_fd_);
}

}  // namespace program_runner

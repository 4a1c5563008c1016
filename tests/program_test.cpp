// The built program, run the way people run it: through pipes, with its
// output on a full device or nowhere, and in a terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kProgram = TRANSLATE_POINTS_PATH;

const std::string kOpening =
    "Created by: Kestrin. With Ideas From: Tolvane\n"
    "Please input x <enter> y <enter> \n";
const std::string kAcknowledgement =
    "Thank You\n"
    "\n\n Please input coordinates to compute, in same format as above:\n";
const std::string kFirstResult = "X = 11.000000 Y= 22.000000 \n\n\n Coordinates:\n";

struct Outcome {
    std::string out;
    std::string err;
    int wait_status = 0;
};

enum class Stdout { kPipe, kDevFull, kClosed, kPipeClosedByReader };

// Runs the program with input on a pipe, writing the input from a thread
// while both outputs are read, so that no amount of either can stall it.
Outcome run_program(const std::string& input, Stdout where = Stdout::kPipe, bool ignore_sigpipe = false,
                    std::vector<const char*> extra_args = {}) {
    int in[2];
    int out[2];
    int err[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(err[1], STDERR_FILENO);
        switch (where) {
        case Stdout::kPipe:
        case Stdout::kPipeClosedByReader:
            dup2(out[1], STDOUT_FILENO);
            break;
        case Stdout::kDevFull:
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
            break;
        case Stdout::kClosed:
            close(STDOUT_FILENO);
            break;
        }
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
        std::vector<const char*> argv = {kProgram};
        argv.insert(argv.end(), extra_args.begin(), extra_args.end());
        argv.push_back(nullptr);
        execv(kProgram, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (where == Stdout::kPipeClosedByReader) {
        close(out[0]);
        out[0] = -1;
    }

    std::thread writer([fd = in[1], &input] {
        signal(SIGPIPE, SIG_IGN);
        std::size_t done = 0;
        while (done < input.size()) {
            const ssize_t put = write(fd, input.data() + done, input.size() - done);
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        close(fd);
    });

    Outcome outcome;
    std::vector<pollfd> fds;
    if (out[0] >= 0) fds.push_back({out[0], POLLIN, 0});
    fds.push_back({err[0], POLLIN, 0});
    char buffer[1 << 16];
    while (!fds.empty()) {
        poll(fds.data(), fds.size(), -1);
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                (fds[i].fd == err[0] ? outcome.err : outcome.out).append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    writer.join();
    waitpid(child, &outcome.wait_status, 0);
    return outcome;
}

int exit_status(const Outcome& outcome) {
    EXPECT_TRUE(WIFEXITED(outcome.wait_status)) << "wait status " << outcome.wait_status;
    return WEXITSTATUS(outcome.wait_status);
}

TEST(ProgramThroughPipes, TranslatesPipedPointsAndIgnoresArguments) {
    const Outcome run = run_program("10\n20\n1\n2\n", Stdout::kPipe, false, {"--help", "-x"});
    EXPECT_EQ(run.out, kOpening + kAcknowledgement + kFirstResult);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(exit_status(run), 0);
}

TEST(ProgramThroughPipes, ExitStatusTellsWhetherTheInputEndedInsideAPair) {
    const struct {
        const char* input;
        int status;
        const char* err;
    } cases[] = {
        {"", 0, ""},
        {"10\n", 1, "translate-points: input ended before offset y: the pair is incomplete\n"},
        {"10\n20\n1\n2\n", 0, ""},
        {"10\n20\n1\n", 1, "translate-points: input ended before y: the pair is incomplete\n"},
        {"nonsense\n", 0, "translate-points: offset x: not a number: \"nonsense\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome run = run_program(c.input);
        EXPECT_EQ(exit_status(run), c.status);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(ProgramThroughPipes, AFailedWriteIsReported) {
    const Outcome full = run_program("10\n20\n1\n2\n", Stdout::kDevFull);
    EXPECT_EQ(exit_status(full), 1);
    EXPECT_EQ(full.err, "translate-points: write error: No space left on device\n");

    const Outcome closed = run_program("10\n20\n1\n2\n", Stdout::kClosed);
    EXPECT_EQ(exit_status(closed), 1);
    EXPECT_EQ(closed.err, "translate-points: write error: Bad file descriptor\n");
}

TEST(ProgramThroughPipes, AReaderThatLeavesEndsItQuietly) {
    std::string input = "1\n2\n";
    for (int i = 0; i < 100'000; ++i) input += "3\n4\n";

    const Outcome killed = run_program(input, Stdout::kPipeClosedByReader);
    ASSERT_TRUE(WIFSIGNALED(killed.wait_status));
    EXPECT_EQ(WTERMSIG(killed.wait_status), SIGPIPE);
    EXPECT_EQ(killed.err, "");

    const Outcome ignoring = run_program(input, Stdout::kPipeClosedByReader, true);
    EXPECT_EQ(exit_status(ignoring), 1);
    EXPECT_EQ(ignoring.err, "");
}

// The program in a pseudo-terminal, typed at a line at a time.
class Terminal {
public:
    Terminal() {
        child_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (child_ == 0) {
            execl(kProgram, kProgram, nullptr);
            _exit(127);
        }
    }
    ~Terminal() {
        if (child_ > 0 && !reaped_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

    // Reads what appears until the screen ends with `tail` or `limit` has
    // passed; returns the whole screen so far.
    const std::string& wait_for(const std::string& tail,
                                std::chrono::milliseconds limit = std::chrono::milliseconds(10'000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!ends_with(tail)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd entry{master_, POLLIN, 0};
            if (poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) break;
            screen_.append(buffer, static_cast<std::size_t>(got));
        }
        return screen_;
    }

    int wait_status() {
        int status = 0;
        waitpid(child_, &status, 0);
        reaped_ = true;
        return status;
    }

private:
    bool ends_with(const std::string& tail) const {
        return screen_.size() >= tail.size() && screen_.compare(screen_.size() - tail.size(), tail.size(), tail) == 0;
    }

    int master_ = -1;
    pid_t child_ = -1;
    bool reaped_ = false;
    std::string screen_;
};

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
    EXPECT_EQ(terminal.wait_for("never", std::chrono::milliseconds(300)), on_screen(kOpening + "10\n"));

    terminal.type("20\n");
    const std::string after_offset = kOpening + "10\n20\n" + kAcknowledgement;
    EXPECT_EQ(terminal.wait_for(on_screen(after_offset)), on_screen(after_offset));

    terminal.type("1\n");
    terminal.wait_for("1\r\n");
    terminal.type("2\n");
    const std::string after_point = after_offset + "1\n2\n" + kFirstResult;
    EXPECT_EQ(terminal.wait_for(on_screen(after_point)), on_screen(after_point));

    terminal.type("3\n4\n");
    const std::string after_second =
        after_point + "3\n4\n" + "X = 13.000000 Y= 24.000000 \n\n\n Coordinates:\n";
    EXPECT_EQ(terminal.wait_for(on_screen(after_second)), on_screen(after_second));

    terminal.type("\x03");  // the interrupt character
    const int status = terminal.wait_status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    // Nothing after the terminal's own echo of the key.
    const std::string& screen = terminal.wait_for("never", std::chrono::milliseconds(200));
    EXPECT_TRUE(screen == on_screen(after_second) || screen == on_screen(after_second) + "^C") << screen;
}

}  // namespace

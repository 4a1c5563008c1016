// Standard input and output over the POSIX file descriptors 0, 1 and 2.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system_console.hpp"

namespace translate_points {
namespace {

IoError io_error(IoError::Kind kind, int error_number) {
    // With SIGPIPE ignored, a reader that has gone away shows as EPIPE.
    if (kind == IoError::Kind::kWrite && error_number == EPIPE) kind = IoError::Kind::kReaderGone;
    return {kind, std::strerror(error_number)};
}

// For a descriptor that was left in non-blocking mode by whoever shares it.
void wait_until_ready(int fd, short events) {
    pollfd entry{fd, events, 0};
    while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
}

// The terminal that fd is on, told by its device, or kNoTerminal.  The name
// /dev/tty has a device of its own, which stands for whichever terminal the
// process has (as in "translate-points < /dev/tty"): where Linux tells the
// terminal's own device, that is the one taken.
TerminalId terminal_of(int fd) {
    if (::isatty(fd) != 1) return kNoTerminal;
#if defined(TIOCGDEV)
    unsigned int device = 0;
    if (::ioctl(fd, TIOCGDEV, &device) == 0) return TerminalId{device} + 1;  // a device number may be 0
#endif
    struct stat status {};
    if (::fstat(fd, &status) != 0) return kNoTerminal;
    return static_cast<TerminalId>(status.st_rdev) + 1;
}

// A pipe of a megabyte in place of the usual 64 KiB, where the descriptor is
// a pipe of Linux's (elsewhere, or beyond the system's limit, it stays as it
// is): the reader and the writer at its two ends then wait for each other
// less often.
void widen_pipe(int fd) {
#ifdef F_SETPIPE_SZ
    (void)::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
    (void)fd;
#endif
}

// A file descriptor, as inherited from the shell.  Interrupted calls are
// retried, and a descriptor left in non-blocking mode is waited on.
class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}

    std::size_t read_some(char* into, std::size_t capacity) override {
        for (;;) {
            const ssize_t got = ::read(fd_, into, capacity);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wait_until_ready(fd_, POLLIN);
                continue;
            }
            throw io_error(IoError::Kind::kRead, errno);
        }
    }

    // Asked of the terminal itself: with its echo off (as scripts and
    // password prompts turn it off), typing leaves no text on the screen.
    [[nodiscard]] TerminalId echoing_terminal() const override {
        termios modes{};
        if (::tcgetattr(fd_, &modes) != 0 || (modes.c_lflag & ECHO) == 0) return kNoTerminal;
        return terminal_of(fd_);
    }

private:
    int fd_;
};

class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}

    void write_all(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
            if (put > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(put));
                continue;
            }
            if (put < 0 && errno == EINTR) continue;
            if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                wait_until_ready(fd_, POLLOUT);
                continue;
            }
            throw io_error(IoError::Kind::kWrite, put < 0 ? errno : EIO);
        }
    }

    // An error that close reports is a write error.  Interrupted, the
    // descriptor is closed all the same on Linux, so it is not closed
    // again; one that was never open has lost nothing (every write to it
    // has failed already).
    void close() override {
        if (::close(fd_) == 0 || errno == EINTR || errno == EBADF) return;
        throw io_error(IoError::Kind::kWrite, errno);
    }

    [[nodiscard]] TerminalId terminal() const override { return terminal_of(fd_); }

private:
    int fd_;
};

}  // namespace

// The messages are a line now and then: their pipe stays as it is.
void set_up_console() {
    widen_pipe(STDIN_FILENO);
    widen_pipe(STDOUT_FILENO);
}

ByteSource& standard_input() {
    static FdSource source(STDIN_FILENO);
    return source;
}

ByteSink& standard_output() {
    static FdSink sink(STDOUT_FILENO);
    return sink;
}

ByteSink& standard_error() {
    static FdSink sink(STDERR_FILENO);
    return sink;
}

}  // namespace translate_points

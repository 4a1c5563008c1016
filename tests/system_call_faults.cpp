// Loaded into the program under test with LD_PRELOAD: its reads, writes,
// polls and closes of the standard descriptors answer as a busy system may
// answer them.  Each answer is one the system is allowed to give, so the
// program must run exactly as it runs without them.
//
//   TRANSLATE_POINTS_FAULTS="seed=7 short=3 eintr=5 eagain=5 close_stdout=5"
//     short=N      about one read or write in N takes fewer bytes than asked
//                  (at least one)
//     eintr=N      about one read, write or poll in N fails with EINTR
//                  before it does anything, as when a signal came
//     eagain=N     about one read or write in N fails with EAGAIN, as on a
//                  descriptor left non-blocking
//     close_stdout=E  closing descriptor 1 closes it, and then reports the
//                  error number E, as a file system may report a failed
//                  write only at the close
//   TRANSLATE_POINTS_FAULTS_LOG=PATH
//     at exit, "faults N" is written there: how many answers were odd (a
//     test that sees none has tested nothing).
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Settings {
    std::uint64_t state = 1;
    unsigned short_one_in = 0;
    unsigned eintr_one_in = 0;
    unsigned eagain_one_in = 0;
    int close_stdout_error = 0;
    unsigned long faults = 0;
};

Settings settings;

// xorshift64: the same answers for the same seed.
std::uint64_t next_random() {
    std::uint64_t x = settings.state;
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    settings.state = x;
    return x;
}

bool one_in(unsigned n) { return n != 0 && next_random() % n == 0; }

bool is_standard(int fd) { return fd >= 0 && fd <= 2; }

template <typename Function>
Function next_definition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

[[gnu::constructor]] void read_settings() {
    const char* text = std::getenv("TRANSLATE_POINTS_FAULTS");
    if (text == nullptr) return;
    for (const char* p = text; *p != '\0';) {
        char name[32] = {};
        unsigned long value = 0;
        int used = 0;
        if (std::sscanf(p, " %31[a-z_]=%lu%n", name, &value, &used) != 2) break;
        p += used;
        if (std::strcmp(name, "seed") == 0) settings.state = value | 1;
        if (std::strcmp(name, "short") == 0) settings.short_one_in = static_cast<unsigned>(value);
        if (std::strcmp(name, "eintr") == 0) settings.eintr_one_in = static_cast<unsigned>(value);
        if (std::strcmp(name, "eagain") == 0) settings.eagain_one_in = static_cast<unsigned>(value);
        if (std::strcmp(name, "close_stdout") == 0) settings.close_stdout_error = static_cast<int>(value);
    }
}

[[gnu::destructor]] void write_log() {
    const char* path = std::getenv("TRANSLATE_POINTS_FAULTS_LOG");
    if (path == nullptr) return;
    if (std::FILE* log = std::fopen(path, "w")) {
        std::fprintf(log, "faults %lu\n", settings.faults);
        std::fclose(log);
    }
}

// A read or write of size bytes: whether it fails at once (errno set), and
// how many bytes it may take.
bool fails_at_once(std::size_t& size) {
    if (one_in(settings.eintr_one_in)) {
        ++settings.faults;
        errno = EINTR;
        return true;
    }
    if (one_in(settings.eagain_one_in)) {
        ++settings.faults;
        errno = EAGAIN;
        return true;
    }
    if (size > 1 && one_in(settings.short_one_in)) {
        ++settings.faults;
        size = 1 + next_random() % (size - 1);
    }
    return false;
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buffer, size_t size) {
    static const auto real = next_definition<ssize_t (*)(int, void*, size_t)>("read");
    if (is_standard(fd) && fails_at_once(size)) return -1;
    return real(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    static const auto real = next_definition<ssize_t (*)(int, const void*, size_t)>("write");
    if (is_standard(fd) && fails_at_once(size)) return -1;
    return real(fd, buffer, size);
}

int poll(pollfd* fds, nfds_t count, int timeout) {
    static const auto real = next_definition<int (*)(pollfd*, nfds_t, int)>("poll");
    if (count == 1 && is_standard(fds[0].fd) && one_in(settings.eintr_one_in)) {
        ++settings.faults;
        errno = EINTR;
        return -1;
    }
    return real(fds, count, timeout);
}

int close(int fd) {
    static const auto real = next_definition<int (*)(int)>("close");
    const int result = real(fd);
    if (fd == STDOUT_FILENO && result == 0 && settings.close_stdout_error != 0) {
        ++settings.faults;
        errno = settings.close_stdout_error;
        return -1;
    }
    return result;
}

}  // extern "C"

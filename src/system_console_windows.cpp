// Standard input and output over the Windows standard handles, as bytes:
// ReadFile and WriteFile serve a console, a pipe and a file alike.
//
// What differs from a POSIX terminal:
// - a line end leaves as "\r\n", on the console and in a file or pipe, as the
//   C runtime's text mode writes it; the input takes "\n" and "\r\n" alike;
// - on the console, Ctrl-Z ends the input, as Ctrl-D does on a terminal;
// - one console read or write is kept to a size every console takes.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "system_console.hpp"

namespace translate_points {
namespace {

// Older consoles fail a single read or write of more than about 32 KiB for
// want of room in their own buffers.
constexpr DWORD kConsoleLimit = 16 * 1024;
constexpr DWORD kOtherLimit = 1 << 30;
constexpr char kEndOfConsoleInput = '\x1a';  // Ctrl-Z

// The system's own words for an error, as one line without a final period.
std::string reason_of(DWORD error) {
    char* text = nullptr;
    const DWORD size = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string reason = size != 0 ? std::string(text, size) : "system error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && std::strchr(" \t\r\n.", reason.back()) != nullptr) reason.pop_back();
    return reason;
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

class HandleSource final : public ByteSource {
public:
    explicit HandleSource(DWORD which) : handle_(GetStdHandle(which)), console_(is_console(handle_)) {}

    std::size_t read_some(char* into, std::size_t capacity) override {
        if (ended_) return 0;
        const DWORD limit = console_ ? kConsoleLimit : kOtherLimit;
        for (;;) {
            DWORD got = 0;
            SetLastError(ERROR_SUCCESS);
            if (ReadFile(handle_, into, static_cast<DWORD>(std::min<std::size_t>(capacity, limit)), &got, nullptr) ==
                0) {
                const DWORD error = GetLastError();
                // The writer of a pipe has closed it: that is the input's end.
                if (error == ERROR_BROKEN_PIPE) return 0;
                throw IoError{IoError::Kind::kRead, reason_of(error)};
            }
            if (!console_) return got;
            // Ctrl-C breaks off a console read; the console's own handler is
            // ending the process, or, where it is ignored, the read goes on.
            if (got == 0 && GetLastError() == ERROR_OPERATION_ABORTED) {
                Sleep(50);
                continue;
            }
            const auto* end = static_cast<const char*>(std::memchr(into, kEndOfConsoleInput, got));
            if (end == nullptr) return got;
            ended_ = true;
            return static_cast<std::size_t>(end - into);
        }
    }

private:
    HANDLE handle_;
    bool console_;
    bool ended_ = false;
};

class HandleSink final : public ByteSink {
public:
    explicit HandleSink(DWORD which) : handle_(GetStdHandle(which)), console_(is_console(handle_)) {}

    void write_all(std::string_view bytes) override {
        // Each "\n" becomes "\r\n", a block at a time.
        char staged[2 * kConsoleLimit];
        while (!bytes.empty()) {
            std::size_t used = 0;
            std::size_t taken = 0;
            for (; taken < bytes.size() && used < kConsoleLimit; ++taken) {
                if (bytes[taken] == '\n') staged[used++] = '\r';
                staged[used++] = bytes[taken];
            }
            put(staged, used);
            bytes.remove_prefix(taken);
        }
    }

    [[nodiscard]] bool is_terminal() const override { return console_; }

private:
    void put(const char* data, std::size_t size) {
        while (size > 0) {
            DWORD put = 0;
            const auto want = static_cast<DWORD>(std::min<std::size_t>(size, console_ ? kConsoleLimit : kOtherLimit));
            if (WriteFile(handle_, data, want, &put, nullptr) == 0) {
                const DWORD error = GetLastError();
                if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) {
                    throw IoError{IoError::Kind::kReaderGone, reason_of(error)};
                }
                throw IoError{IoError::Kind::kWrite, reason_of(error)};
            }
            if (put == 0) throw IoError{IoError::Kind::kWrite, reason_of(ERROR_WRITE_FAULT)};
            data += put;
            size -= put;
        }
    }

    HANDLE handle_;
    bool console_;
};

}  // namespace

ByteSource& standard_input() {
    static HandleSource source(STD_INPUT_HANDLE);
    return source;
}

ByteSink& standard_output() {
    static HandleSink sink(STD_OUTPUT_HANDLE);
    return sink;
}

ByteSink& standard_error() {
    static HandleSink sink(STD_ERROR_HANDLE);
    return sink;
}

}  // namespace translate_points

// Standard input and output over the Windows standard handles: a console, a
// pipe (anonymous or named, in byte or message mode) or a file.
//
// What differs from a POSIX terminal:
// - a line end leaves as "\r\n", on the console and in a file or pipe, as the
//   C runtime's text mode writes it; the input takes "\n" and "\r\n" alike;
// - text reaches a console as UTF-16 (WriteConsoleW), whatever its code
//   page, and a file or pipe as UTF-8; of all the program writes, only the
//   system's words for an error are more than ASCII;
// - on the console, Ctrl-Z at the start of a line ends the input, as Ctrl-D
//   does on a terminal; elsewhere it is a character of its line;
// - a pipe ends where its writer closes it, or where a named pipe's server
//   ends the connection: a read of no bytes there is an empty message (or
//   a write of none), and a message longer than a read comes in several
//   reads;
// - one console read or write is kept to a size every console takes;
// - Ctrl-C ends the program with the status STATUS_CONTROL_C_EXIT, where
//   SIGINT ends it on POSIX.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "line_ends.hpp"
#include "system_console.hpp"

namespace translate_points {
namespace {

// Older consoles fail a single read or write of more than about 32 KiB for
// want of room in their own buffers.
constexpr DWORD kConsoleLimit = 16 * 1024;
constexpr DWORD kOtherLimit = 1 << 30;
constexpr char kEndOfConsoleInput = '\x1a';  // Ctrl-Z
// A pipe in non-blocking mode (PIPE_NOWAIT) gives no event to wait on when
// it is empty, or full: it is asked again after this many milliseconds.
constexpr DWORD kPipePause = 1;

// The system's own words for an error, in UTF-8, as one line without a final
// period (nor the ideographic one of Chinese and Japanese).
std::string reason_of(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring line;
    for (DWORD i = 0; i < size; ++i) {
        if (text[i] != L'\r' && text[i] != L'\n') {
            line += text[i];
        } else if (!line.empty() && line.back() != L' ') {
            line += L' ';
        }
    }
    LocalFree(text);
    while (!line.empty() && std::wcschr(L" \t.\u3002", line.back()) != nullptr) line.pop_back();
    if (line.empty()) return "system error " + std::to_string(error);
    const auto length = static_cast<int>(line.size());
    std::string reason(WideCharToMultiByte(CP_UTF8, 0, line.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), length, reason.data(), static_cast<int>(reason.size()), nullptr,
                        nullptr);
    return reason;
}

enum class HandleKind {
    kConsole,
    kPipe,   // anonymous or named; a socket says it is one too
    kFile,   // on a disk, local or on a network share
    kOther,  // a device such as NUL, or no handle at all
};

// GetConsoleMode needs read access, which a console's screen opened for
// writing only lacks (as freopen("CONOUT$", "w", ...) and some launchers
// open it).  Such a handle is a character device that WriteConsoleW takes,
// as it takes no other handle: a write of no characters tells it from NUL
// or a serial port.
bool is_console(HANDLE handle) {
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != 0) return true;
    DWORD written = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && WriteConsoleW(handle, L"", 0, &written, nullptr) != 0;
}

HandleKind kind_of(HANDLE handle) {
    if (is_console(handle)) return HandleKind::kConsole;
    switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE:
        return HandleKind::kPipe;
    case FILE_TYPE_DISK:
        return HandleKind::kFile;
    default:
        return HandleKind::kOther;
    }
}

class HandleSource final : public ByteSource {
public:
    explicit HandleSource(DWORD which)
        : handle_(GetStdHandle(which)),
          kind_(kind_of(handle_)),
          // A socket, and under wine a pipe of the host's, end with a read
          // of no bytes; only the system's own pipes have a pipe's
          // information.
          ends_only_when_closed_(kind_ == HandleKind::kPipe &&
                                 GetNamedPipeInfo(handle_, nullptr, nullptr, nullptr, nullptr) != 0) {}

    std::size_t read_some(char* into, std::size_t capacity) override {
        if (ended_) return 0;
        const DWORD limit = kind_ == HandleKind::kConsole ? kConsoleLimit : kOtherLimit;
        const auto want = static_cast<DWORD>(std::min<std::size_t>(capacity, limit));
        for (;;) {
            DWORD got = 0;
            SetLastError(ERROR_SUCCESS);
            if (read(into, want, got) == 0) {
                const DWORD error = GetLastError();
                // A message longer than the read: the rest comes with the
                // next reads.
                if (error == ERROR_MORE_DATA && got > 0) return got;
                // The writer of a pipe has closed it, or a named pipe's
                // server has ended the connection (DisconnectNamedPipe, as
                // a server ends one), or, for some handles, a file has no
                // more: that is the input's end.
                if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED || error == ERROR_HANDLE_EOF) {
                    return 0;
                }
                if (error == ERROR_NO_DATA && kind_ == HandleKind::kPipe) {
                    Sleep(kPipePause);  // a pipe in non-blocking mode, empty for now
                    continue;
                }
                throw IoError{IoError::Kind::kRead, reason_of(error)};
            }
            if (kind_ == HandleKind::kConsole) {
                // Ctrl-C breaks off a console read; end_on_interrupt is
                // ending the process, or, where Ctrl-C is ignored, the read
                // goes on.
                if (got == 0 && GetLastError() == ERROR_OPERATION_ABORTED) {
                    Sleep(50);
                    continue;
                }
                // (A console in its usual mode gives no bytes for a line that
                // starts with Ctrl-Z: the same end.)
                return before_end_of_console_input(into, got);
            }
            // On a pipe, an empty message or a write of no bytes: not the end.
            if (got > 0 || !ends_only_when_closed_) return got;
        }
    }

private:
    // ReadFile takes a console read whose first byte is Ctrl-Z for the end
    // of a file and gives no bytes, wherever that read begins in its line
    // (one longer than a read begins in the middle).  ReadConsoleA gives the
    // same bytes in the same modes and leaves the Ctrl-Z in them: where it
    // ends the input is for this reader to say.
    BOOL read(char* into, DWORD want, DWORD& got) {
        if (kind_ == HandleKind::kConsole) return ReadConsoleA(handle_, into, want, &got, nullptr);
        return ReadFile(handle_, into, want, &got, nullptr);
    }

    // Ctrl-Z as the first character of a line ends the input there; whatever
    // follows it is not read.  Elsewhere it is a character of its line.
    std::size_t before_end_of_console_input(const char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            if (bytes[i] == kEndOfConsoleInput && at_line_start_) {
                ended_ = true;
                return i;
            }
            at_line_start_ = line_ends::is_line_end(bytes[i]);
        }
        if (size == 0) ended_ = true;
        return size;
    }

    HANDLE handle_;
    HandleKind kind_;
    bool ends_only_when_closed_;
    bool at_line_start_ = true;  // of the console's next byte
    bool ended_ = false;
};

// Copies bytes to staged with each "\n" as "\r\n"; returns how many bytes it
// staged, at most twice as many.
std::size_t stage_line_ends(std::string_view bytes, char* staged) {
    std::size_t used = 0;
    for (const char c : bytes) {
        if (c == '\n') staged[used++] = '\r';
        staged[used++] = c;
    }
    return used;
}

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// A file on a network share, whose server may report a write that failed
// only when the data is written out to it.
bool is_remote_file(HANDLE handle) {
    FILE_REMOTE_PROTOCOL_INFO info{};
    return GetFileInformationByHandleEx(handle, FileRemoteProtocolInfo, &info, sizeof info) != 0;
}

class HandleSink final : public ByteSink {
public:
    explicit HandleSink(DWORD which)
        : handle_(GetStdHandle(which)),
          kind_(kind_of(handle_)),
          flushed_at_close_(kind_ == HandleKind::kFile && is_remote_file(handle_)) {}

    void write_all(std::string_view bytes) override {
        if (kind_ == HandleKind::kConsole) {
            write_to_console(bytes);
            return;
        }
        char staged[2 * kConsoleLimit];
        while (!bytes.empty()) {
            const std::size_t taken = std::min<std::size_t>(bytes.size(), kConsoleLimit);
            put(staged, stage_line_ends(bytes.substr(0, taken), staged));
            bytes.remove_prefix(taken);
        }
    }

    // A console and a pipe hold nothing back: each write has handed its
    // bytes on, and a local file's are the system's to write out.  A file on
    // a network share may still hold them in the system's cache, and the
    // share reports a write that failed only when they are written out:
    // FlushFileBuffers writes them, and says so.  The handle itself is left
    // to the process's end, where closing it can fail no write: a launcher
    // may have given standard output and error the same handle.
    void close() override {
        if (!flushed_at_close_ || !written_) return;
        written_ = false;
        if (FlushFileBuffers(handle_) == 0) throw IoError{IoError::Kind::kWrite, reason_of(GetLastError())};
    }

    // A process has one console at most.
    [[nodiscard]] TerminalId terminal() const override { return kind_ == HandleKind::kConsole ? 1 : kNoTerminal; }

private:
    void write_to_console(std::string_view bytes) {
        // A block, staged and as UTF-16, fits one console write.
        constexpr std::size_t kBlock = kConsoleLimit / 4;
        char staged[2 * kBlock];
        wchar_t wide[2 * kBlock];
        while (!bytes.empty()) {
            std::size_t taken = std::min(bytes.size(), kBlock);
            // A block ends between characters, not before the (at most
            // three) continuation bytes of one.
            for (int back = 0; back < 3 && taken < bytes.size() && is_utf8_continuation(bytes[taken]); ++back) {
                --taken;
            }
            const std::size_t used = stage_line_ends(bytes.substr(0, taken), staged);
            const int length = MultiByteToWideChar(CP_UTF8, 0, staged, static_cast<int>(used), wide, 2 * kBlock);
            if (length == 0) throw IoError{IoError::Kind::kWrite, reason_of(GetLastError())};
            put_on_console(wide, static_cast<DWORD>(length));
            bytes.remove_prefix(taken);
        }
    }

    void put_on_console(const wchar_t* text, DWORD size) {
        while (size > 0) {
            DWORD put = 0;
            if (WriteConsoleW(handle_, text, size, &put, nullptr) == 0) {
                throw IoError{IoError::Kind::kWrite, reason_of(GetLastError())};
            }
            if (put == 0) throw IoError{IoError::Kind::kWrite, reason_of(ERROR_WRITE_FAULT)};
            text += put;
            size -= put;
        }
    }

    // A pipe in non-blocking mode takes a write whole or not at all where
    // its buffer lacks room for it (in message mode always, and some byte
    // pipes too), and a write larger than the whole buffer never: after a
    // write that took nothing, the next asks for half as much, down to a
    // byte, which waits until the reader takes some; after one that took
    // some, twice as much again.
    void put(const char* data, std::size_t size) {
        std::size_t most = size;
        while (size > 0) {
            DWORD put = 0;
            const auto asked = static_cast<DWORD>(std::min(size, most));
            if (WriteFile(handle_, data, asked, &put, nullptr) == 0) {
                const DWORD error = GetLastError();
                if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) {
                    throw IoError{IoError::Kind::kReaderGone, reason_of(error)};
                }
                throw IoError{IoError::Kind::kWrite, reason_of(error)};
            }
            if (put == 0) {
                if (kind_ != HandleKind::kPipe) throw IoError{IoError::Kind::kWrite, reason_of(ERROR_WRITE_FAULT)};
                if (asked > 1) {
                    most = asked / 2;
                } else {
                    Sleep(kPipePause);  // full until its reader takes some
                }
                continue;
            }
            written_ = true;
            data += put;
            size -= put;
            most = std::min(size, 2 * std::max<std::size_t>(most, put));
        }
    }

    HANDLE handle_;
    HandleKind kind_;
    bool flushed_at_close_;
    bool written_ = false;  // since the last flush
};

// The interrupt key, Ctrl-C, ends the program at once, printing nothing,
// with the status that says so (STATUS_CONTROL_C_EXIT), as the system's own
// handler ends it on Windows; wine's ends it with 0, as if it had
// succeeded.  Ctrl-Break and the closing of the console keep the system's
// handling, and where Ctrl-C is to be ignored (as a launcher may ask of its
// children) no handler is called.
BOOL WINAPI end_on_interrupt(DWORD event) {
    if (event != CTRL_C_EVENT) return FALSE;
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

void set_up_console() { SetConsoleCtrlHandler(end_on_interrupt, TRUE); }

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

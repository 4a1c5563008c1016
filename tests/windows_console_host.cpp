// Runs a program on this process's console as a person at the keyboard
// would: types keys into the console's input (as console input events), lets
// the program run to its end, and writes what the screen then shows to a
// file.  The Windows program tests start it with a console of its own
// (CREATE_NO_WINDOW: a console with no window, which wine makes without a
// display).
//
//   windows_console_host PROGRAM SCREEN-FILE STREAMS KEYS
//
// STREAMS has a letter for the program's standard input, output and error
// in turn: "c" for the console, "w" for the console's screen opened for
// writing only (as freopen("CONOUT$", "w", ...) opens it), "h" for the
// host's own, as its starter gave them.  KEYS are the characters typed, in
// hexadecimal, two digits each: "\n" is the Enter key and "\x1a" is Ctrl-Z;
// "\x03" is Ctrl-C, pressed once the program has read every key typed
// before it (and the keys after it are not typed).  The screen's lines are
// written in UTF-8, each without the blanks that fill it to the console's
// width, one "\n" after each, up to the cursor's line.  The exit status is
// the program's, or 255 where it could not be run or did not end within 20
// seconds, or 254 where the host has no console to run it on (wine now and
// then starts a process without the new console asked for); the screen
// file says why.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

std::string utf8(std::wstring_view text) {
    std::string bytes(3 * text.size(), '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

bool write_file(const wchar_t* path, const std::string& bytes) {
    FILE* file = _wfopen(path, L"wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// One key pressed and released.  A character other than Enter and Ctrl-Z
// comes as VK_PACKET, as Unicode text typed through SendInput does: the
// same on every keyboard layout, and without the layout functions of
// user32, which under wine start a desktop process that outlives the run
// (and holds the pipes of whoever started the test).
void add_key(std::vector<INPUT_RECORD>& events, wchar_t typed) {
    INPUT_RECORD event{};
    event.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = event.Event.KeyEvent;
    key.wRepeatCount = 1;
    key.uChar.UnicodeChar = typed;
    if (typed == L'\n') {
        key.uChar.UnicodeChar = L'\r';
        key.wVirtualKeyCode = VK_RETURN;
    } else if (typed == L'\x1a') {
        key.wVirtualKeyCode = 'Z';
        key.dwControlKeyState = LEFT_CTRL_PRESSED;
    } else {
        key.wVirtualKeyCode = VK_PACKET;
    }
    key.bKeyDown = TRUE;
    events.push_back(event);
    key.bKeyDown = FALSE;
    events.push_back(event);
}

std::wstring typed_keys(const wchar_t* hex) {
    std::wstring keys;
    for (; hex[0] != L'\0' && hex[1] != L'\0'; hex += 2) {
        keys += static_cast<wchar_t>(std::wcstoul(std::wstring(hex, 2).c_str(), nullptr, 16));
    }
    return keys;
}

std::string screen_text(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen, &info) == 0) return "(no screen)\n";
    std::string text;
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD got = 0;
        ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
        std::wstring_view line(row.data(), got);
        while (!line.empty() && line.back() == L' ') line.remove_suffix(1);
        text += utf8(line) + "\n";
    }
    while (text.ends_with("\n\n")) text.pop_back();
    return text == "\n" ? "" : text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5 || std::wcslen(argv[3]) != 3) return 255;
    const wchar_t* screen_file = argv[2];
    const auto fail = [&](const char* what, int status = 255) {
        write_file(screen_file, std::string(what) + " failed: system error " + std::to_string(GetLastError()) + "\n");
        return status;
    };

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const std::unique_ptr<void, HandleCloser> keyboard(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                                                   OPEN_EXISTING, 0, nullptr));
    const std::unique_ptr<void, HandleCloser> screen(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                                                 OPEN_EXISTING, 0, nullptr));
    const std::unique_ptr<void, HandleCloser> screen_to_write(CreateFileW(
        L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr));
    if (keyboard.get() == INVALID_HANDLE_VALUE || screen.get() == INVALID_HANDLE_VALUE ||
        screen_to_write.get() == INVALID_HANDLE_VALUE) {
        return fail("opening the console", 254);
    }
    // A new console's usual mode: a line at a time, echoed, Ctrl-C a signal.
    if (SetConsoleMode(keyboard.get(), ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT) == 0) {
        return fail("SetConsoleMode");
    }

    // Ctrl-C reaches every process of the console: the host's own goes on.
    SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
    std::wstring keys = typed_keys(argv[4]);
    const std::size_t interrupt_at = keys.find(L'\x03');
    const bool interrupts = interrupt_at != std::wstring::npos;
    if (interrupts) keys.resize(interrupt_at);
    std::vector<INPUT_RECORD> events;
    for (const wchar_t key : keys) add_key(events, key);
    DWORD written = 0;
    if (!events.empty() &&
        (WriteConsoleInputW(keyboard.get(), events.data(), static_cast<DWORD>(events.size()), &written) == 0 ||
         written != events.size())) {
        return fail("WriteConsoleInputW");
    }

    const wchar_t* const streams = argv[3];
    const auto stream = [&](int which, DWORD own, HANDLE console) {
        switch (streams[which]) {
        case L'c':
            return console;
        case L'w':
            return screen_to_write.get();
        default:
            return GetStdHandle(own);
        }
    };
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = stream(0, STD_INPUT_HANDLE, keyboard.get());
    startup.hStdOutput = stream(1, STD_OUTPUT_HANDLE, screen.get());
    startup.hStdError = stream(2, STD_ERROR_HANDLE, screen.get());
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    PROCESS_INFORMATION process{};
    // Wine now and then fails to start a process (ERROR_INTERNAL_ERROR):
    // asked again.
    bool created = false;
    for (int attempt = 0; attempt < 3 && !created; ++attempt) {
        created = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                 &process) != 0;
        if (!created && GetLastError() != ERROR_INTERNAL_ERROR) break;
    }
    if (!created) return fail("CreateProcessW");
    CloseHandle(process.hThread);
    const std::unique_ptr<void, HandleCloser> program(process.hProcess);
    const ULONGLONG deadline = GetTickCount64() + 20'000;
    if (interrupts) {
        DWORD pending = 0;
        while (GetNumberOfConsoleInputEvents(keyboard.get(), &pending) != 0 && pending > 0 &&
               GetTickCount64() < deadline) {
            Sleep(10);
        }
        if (GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) == 0) return fail("GenerateConsoleCtrlEvent");
    }
    const ULONGLONG now = GetTickCount64();
    if (WaitForSingleObject(program.get(), static_cast<DWORD>(now < deadline ? deadline - now : 0)) != WAIT_OBJECT_0) {
        TerminateProcess(program.get(), 255);
        write_file(screen_file, "the program did not end within 20 seconds\n");
        return 255;
    }
    DWORD status = 255;
    GetExitCodeProcess(program.get(), &status);

    if (!write_file(screen_file, screen_text(screen.get()))) return fail("writing the screen file");
    return static_cast<int>(status);
}

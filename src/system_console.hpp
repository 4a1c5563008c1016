// The process's standard input, output and error as the dialogue's byte
// source and sinks.  One implementation per operating system:
// system_console_posix.cpp and system_console_windows.cpp.
//
// On every system the bytes pass through unchanged, but on Windows: each
// "\n" written there leaves as "\r\n", as the line end of its consoles and
// text files, and text for a console goes to it as UTF-16, as its own
// characters whatever its code page.
#pragma once

#include "byte_streams.hpp"

namespace translate_points {

// Once, where the program starts, before the streams are used: on Linux,
// pipes of a megabyte for the input and the output; on Windows, the
// interrupt key's handling.
void set_up_console();

ByteSource& standard_input();
ByteSink& standard_output();
ByteSink& standard_error();

}  // namespace translate_points

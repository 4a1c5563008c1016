// Where a line ends, and what is white space within one: the rules that
// every part of the reader asks.
//
// A line ends at a line feed (LF), a carriage return and line feed
// (CR LF), or a carriage return alone (CR), so files from Unix, Windows and
// the old Mac read alike, and lines are counted by that rule.  The byte
// before a line end is readable, as is the byte after it (see
// ConsoleReader's buffer).
#pragma once

namespace translate_points {
namespace line_ends {

constexpr bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// The line end at p ends a line, unless it is the LF of a CR LF, whose CR
// has ended it already (the CR may have come in the previous read).
inline bool ends_a_line(const char* p) { return *p == '\r' || p[-1] != '\r'; }

// Past the line end at p, and past the LF of a CR LF too where it has come.
inline const char* past(const char* p) { return p + 1 + static_cast<int>(p[0] == '\r' && p[1] == '\n'); }

}  // namespace line_ends

// White space within a line: blank, tab, vertical tab, form feed.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace translate_points

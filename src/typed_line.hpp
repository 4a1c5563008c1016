// Where a terminal's cursor stands after typing.  A person who ends input
// inside a line (Ctrl-D after "7 ") leaves the cursor after the echo of
// that text; whatever shows next on that terminal, a result, a message or
// the shell's prompt after the program, starts on a line of its own.  This
// is the one owner of that rule: the keyboard tells it what each read
// delivered, and each output that shows on the terminal asks it first.
#pragma once

#include <string_view>

#include "byte_streams.hpp"
#include "line_ends.hpp"

namespace translate_points {

class TypedLine {
public:
    // typed_at: the terminal that echoes the input, or kNoTerminal.
    explicit TypedLine(TerminalId typed_at) : typed_at_(typed_at) {}

    // Whether output on terminal shows where the typing stands.
    [[nodiscard]] bool is_typed_at(TerminalId terminal) const {
        return typed_at_ != kNoTerminal && terminal == typed_at_;
    }

    // The keyboard delivered bytes (none at the end of the input).
    void delivered(std::string_view bytes) {
        if (typed_at_ != kNoTerminal && !bytes.empty()) open_ = !line_ends::is_line_end(bytes.back());
    }

    // Output is about to show on the terminal: whether it must start with a
    // line end, after which the cursor stands at a line's start.
    bool end_before_output() {
        const bool open = open_;
        open_ = false;
        return open;
    }

private:
    TerminalId typed_at_;
    bool open_ = false;  // the cursor stands after typed text whose line has not ended
};

// A sink whose output, where it shows on the terminal of the typing, starts
// on a line of its own after typing left the cursor inside a line, as its
// end does, for whatever shows after the program.  (Output on another
// terminal, or none, is left as it is.)
class AfterTypedLine final : public ByteSink {
public:
    AfterTypedLine(ByteSink& sink, TypedLine& typed_line)
        : sink_(sink), typed_line_(typed_line), on_typing_terminal_(typed_line.is_typed_at(sink.terminal())) {}

    void write_all(std::string_view bytes) override {
        end_typed_line();
        sink_.write_all(bytes);
    }
    void close() override {
        end_typed_line();
        sink_.close();
    }

private:
    void end_typed_line() {
        if (on_typing_terminal_ && typed_line_.end_before_output()) sink_.write_all("\n");
    }

    ByteSink& sink_;
    TypedLine& typed_line_;
    bool on_typing_terminal_;  // asked once, as each ask may be a system call
};

}  // namespace translate_points

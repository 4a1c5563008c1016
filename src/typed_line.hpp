// Where a terminal's cursor stands after typing.  A person who ends input
// inside a line (Ctrl-D after "7 ") leaves the cursor after the echo of
// that text; whatever shows next on the terminal, a result, a message or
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
    // echoed: the input is typed at a terminal that echoes it.
    explicit TypedLine(bool echoed) : echoed_(echoed) {}

    // The keyboard delivered bytes (none at the end of the input).
    void delivered(std::string_view bytes) {
        if (echoed_ && !bytes.empty()) open_ = !line_ends::is_line_end(bytes.back());
    }

    // Output is about to show on the terminal: whether it must start with a
    // line end, after which the cursor stands at a line's start.
    bool end_before_output() {
        const bool open = open_;
        open_ = false;
        return open;
    }

private:
    bool echoed_;
    bool open_ = false;  // the cursor stands after typed text whose line has not ended
};

// A sink whose output, where it shows on a terminal, starts on a line of
// its own after typing left the cursor inside a line, as its end does, for
// whatever shows after the program.
class AfterTypedLine final : public ByteSink {
public:
    AfterTypedLine(ByteSink& sink, TypedLine& typed_line)
        : sink_(sink), typed_line_(typed_line), on_terminal_(sink.is_terminal()) {}

    void write_all(std::string_view bytes) override {
        end_typed_line();
        sink_.write_all(bytes);
    }
    void close() override {
        end_typed_line();
        sink_.close();
    }
    [[nodiscard]] bool is_terminal() const override { return on_terminal_; }

private:
    void end_typed_line() {
        if (on_terminal_ && typed_line_.end_before_output()) sink_.write_all("\n");
    }

    ByteSink& sink_;
    TypedLine& typed_line_;
    bool on_terminal_;  // asked once, as each ask may be a system call
};

}  // namespace translate_points

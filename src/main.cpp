// translate-points: translates points of the plane by a fixed offset.
// Command-line arguments and the environment are ignored.
#include <unistd.h>

#include "console_io.hpp"
#include "translation_dialogue.hpp"

int main() {
    translate_points::FdSource keyboard(STDIN_FILENO);
    translate_points::FdSink screen(STDOUT_FILENO);
    translate_points::FdSink diagnostics(STDERR_FILENO);
    return translate_points::run_translation_dialogue(keyboard, screen, diagnostics);
}

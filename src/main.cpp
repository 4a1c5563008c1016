// translate-points: translates points of the plane by a fixed offset.
// Command-line arguments and the environment are ignored.
#include "system_console.hpp"
#include "translation_dialogue.hpp"

int main() {
    using namespace translate_points;
    set_up_console();
    return run_translation_dialogue(standard_input(), standard_output(), standard_error());
}

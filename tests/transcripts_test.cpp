// The dialogue as the documents show it, held to what the program prints:
// tests/dialogue.txt, from which the shell tests take the texts, and the
// examples in README.md and the Windows readme.  Each is a run as a
// terminal shows it, the typed lines among the program's; the typed lines,
// run through the dialogue, must give the others, exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "memory_console.hpp"
#include "translation_dialogue.hpp"

namespace translate_points {
namespace {

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream file(std::string(TRANSLATE_POINTS_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<std::string> lines;
    // A checkout may end its lines in CR LF: the documents read alike.
    for (std::string line; std::getline(file, line);) {
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines of a document's example run: from the one that shows the credit
// banner, as long as they are indented by indent (or empty), the indent
// taken off, without the empty lines at the end.
std::vector<std::string> example_in(const std::vector<std::string>& document, const std::string& indent) {
    const std::string banner = indent + std::string(kCreditBanner.substr(0, kCreditBanner.size() - 1));
    std::vector<std::string> run;
    bool in_run = false;
    for (const std::string& line : document) {
        if (!in_run && line != banner) continue;
        if (!line.empty() && !line.starts_with(indent)) break;
        in_run = true;
        run.push_back(line.empty() ? line : line.substr(indent.size()));
    }
    while (!run.empty() && run.back().empty()) run.pop_back();
    return run;
}

// The lines of a Markdown document's console block that holds the credit
// banner, without the shell's command lines ("$ ...").
std::vector<std::string> console_block_in(const std::vector<std::string>& document) {
    const std::string banner(kCreditBanner.substr(0, kCreditBanner.size() - 1));
    std::vector<std::string> block;
    bool in_block = false;
    for (const std::string& line : document) {
        if (!in_block) {
            in_block = line == "```console";
            block.clear();
        } else if (line == "```") {
            if (std::find(block.begin(), block.end(), banner) != block.end()) return block;
            in_block = false;
        } else if (!line.starts_with("$ ")) {
            block.push_back(line);
        }
    }
    return {};
}

bool is_number(const std::string& line) {
    return !line.empty() && line.find_first_not_of("+-.0123456789eE") == std::string::npos;
}

struct Session {
    std::string typed;
    std::string shown;
};

// The typed lines and the program's: typed lines are marked "> ", or
// where unmarked, they are the lines that hold a number alone.
Session session_of(const std::vector<std::string>& lines, bool marked) {
    Session run;
    for (const std::string& line : lines) {
        if (marked ? line.starts_with("> ") : is_number(line)) {
            run.typed += line.substr(marked ? 2 : 0) + "\n";
        } else {
            run.shown += line + "\n";
        }
    }
    return run;
}

TEST(Transcripts, TheDocumentsShowTheDialogueAsItRuns) {
    const struct {
        const char* document;
        std::vector<std::string> lines;
        bool marked;
    } cases[] = {
        {"tests/dialogue.txt", lines_of("tests/dialogue.txt"), true},
        {"README.md", console_block_in(lines_of("README.md")), true},
        {"packaging/README.windows.txt", example_in(lines_of("packaging/README.windows.txt"), "    "), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const Session run = session_of(c.lines, c.marked);
        ASSERT_NE(run.typed, "") << "no typed line";
        MemorySource input(run.typed);
        MemorySink output;
        MemorySink diagnostics;
        EXPECT_EQ(run_translation_dialogue(input, output, diagnostics), 0);
        EXPECT_EQ(output.text, run.shown);
        EXPECT_EQ(diagnostics.text, "");
    }
}

}  // namespace
}  // namespace translate_points

// Hostile input on the built program: lines of hundreds of megabytes and
// random bytes are streamed through in a few MiB, and the dialogue goes on.
// Labelled "stress": ctest -LE stress leaves them out.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "dialogue_texts.hpp"
#include "program_runner.hpp"

namespace {

using program_runner::Outcome;
using translate_points::dialogue_texts::kAcknowledgement;
using translate_points::dialogue_texts::kHeader;
using translate_points::dialogue_texts::kOpening;
using translate_points::dialogue_texts::result;

constexpr std::size_t kMiB = std::size_t{1} << 20;

#ifdef TRANSLATE_POINTS_SANITIZED
constexpr bool kMeasureMemory = false;  // the sanitizers' shadow memory dwarfs the program's
#else
constexpr bool kMeasureMemory = true;
#endif

// The most memory a run may take: 8 MiB; under an emulator, plus what the
// emulator and the program take for a run with no input.
long memory_limit_kib() {
    static const long limit =
        8 * 1024 + (program_runner::program_is_emulated() ? program_runner::run("").peak_rss_kib : 0);
    return limit;
}

// Runs of a gigabyte and more: longer than a usual run may take.
program_runner::Options long_run() {
    program_runner::Options options;
    options.time_limit = std::chrono::seconds(60);
    return options;
}

// A line of `size` copies of `fill`, then `rest`, written a MiB at a time.
program_runner::InputWriter long_line(std::string head, char fill, std::size_t size, std::string rest) {
    return [=](const auto& write_all) {
        const std::string block(kMiB, fill);
        if (!write_all(head)) return;
        for (std::size_t left = size; left > 0; left -= std::min(left, kMiB)) {
            if (!write_all(std::string_view(block).substr(0, std::min(left, kMiB)))) return;
        }
        write_all(rest);
    };
}

TEST(Stress, HugeLinesStreamThroughInLittleMemory) {
    const struct {
        const char* name;
        program_runner::InputWriter input;
        std::string err;
    } cases[] = {
        {"512 MiB of digits", long_line("1", '7', 512 * kMiB, "\n10\n20\n1\n2\n"),
         "translate-points: line 1: offset x: out of range: \"1" + std::string(39, '7') +
             "\"...; waiting for offset x again\n"},
        {"512 MiB of letters", long_line("", 'q', 512 * kMiB, "\n10\n20\n1\n2\n"),
         "translate-points: line 1: offset x: not a number: \"" + std::string(40, 'q') +
             "\"...; waiting for offset x again\n"},
        {"256 MiB of blanks before a number", long_line("", ' ', 256 * kMiB, "10\n20\n1\n2\n"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = program_runner::run(c.input, long_run());
        EXPECT_EQ(run.out, kOpening + kAcknowledgement + result("11.000000", "22.000000"));
        EXPECT_EQ(run.err, c.err);
        ASSERT_TRUE(WIFEXITED(run.wait_status));
        EXPECT_EQ(WEXITSTATUS(run.wait_status), 0);
        if (kMeasureMemory) {
            EXPECT_LE(run.peak_rss_kib, memory_limit_kib());
        }
    }
}

// Whether text is a run of the dialogue's texts and well-formed result lines.
bool only_dialogue_texts(std::string_view text) {
    auto take = [&text](std::string_view piece) {
        if (!text.starts_with(piece)) return false;
        text.remove_prefix(piece.size());
        return true;
    };
    auto take_value = [&text] {
        std::size_t i = text.starts_with('-') ? 1 : 0;
        const std::size_t digits_start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == digits_start || i - digits_start > 39 || i + 7 > text.size() || text[i] != '.') return false;
        for (std::size_t d = i + 1; d < i + 7; ++d) {
            if (text[d] < '0' || text[d] > '9') return false;
        }
        text.remove_prefix(i + 7);
        return true;
    };
    if (!take(kOpening)) return false;
    if (text.empty()) return true;
    if (!take(kAcknowledgement)) return false;
    while (!text.empty()) {
        if (!(take(translate_points::kResultBeforeX) && take_value() && take(translate_points::kResultBeforeY) &&
              take_value() && take(translate_points::kResultEnd) && take(kHeader))) {
            return false;
        }
    }
    return true;
}

TEST(Stress, RandomBytesNeverCrashItNorReachTheScreen) {
    const auto input = [](const auto& write_all) {
        std::mt19937_64 random(2024);
        std::string block(kMiB, '\0');
        for (int i = 0; i < 64; ++i) {
            for (std::size_t j = 0; j < block.size(); j += 8) {
                const std::uint64_t word = random();
                std::memcpy(block.data() + j, &word, 8);
            }
            if (!write_all(block)) return;
        }
    };
    const Outcome run = program_runner::run(input, long_run());
    ASSERT_TRUE(WIFEXITED(run.wait_status)) << run.wait_status;
    EXPECT_LE(WEXITSTATUS(run.wait_status), 1);
    EXPECT_TRUE(only_dialogue_texts(run.out)) << run.out.substr(0, 400);
    EXPECT_GT(run.out.size(), kOpening.size() + kAcknowledgement.size()) << "no point was translated";
    if (kMeasureMemory) {
        EXPECT_LE(run.peak_rss_kib, memory_limit_kib());
    }
}

}  // namespace

// The program runner's time limits, on a stand-in for the program: a shell
// that answers after a pause, or never.  TRANSLATE_POINTS_TIME_FACTOR gives
// a slow machine's program more time, and one that never answers still
// hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "program_runner.hpp"

namespace {

using std::chrono::milliseconds;

// TRANSLATE_POINTS_TIME_FACTOR set (or unset, for nullptr) for as long as
// it lives, as it was again after.
class TimeFactor {
public:
    explicit TimeFactor(const char* value) {
        if (const char* old = std::getenv(kName)) saved_ = old;
        if (value != nullptr) {
            setenv(kName, value, 1);
        } else {
            unsetenv(kName);
        }
    }
    ~TimeFactor() {
        if (saved_) {
            setenv(kName, saved_->c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }
    TimeFactor(const TimeFactor&) = delete;
    TimeFactor& operator=(const TimeFactor&) = delete;

private:
    static constexpr const char* kName = "TRANSLATE_POINTS_TIME_FACTOR";
    std::optional<std::string> saved_;
};

// A stand-in that prints "answered" after a pause of `answer_after`, or,
// where that is nullopt, never, its run given a time limit of `native`.
program_runner::Options stand_in(std::optional<milliseconds> answer_after, milliseconds native) {
    program_runner::Options options;
    options.time_limit = native;
    options.command = {"/bin/sh", "-c"};
    if (answer_after) {
        options.command.push_back("sleep " + std::to_string(answer_after->count() / 1000.0) + " && echo answered");
    } else {
        options.command.push_back("exec sleep 1000");
    }
    return options;
}

// With a factor of 3, a program that answers after one and a half times
// its time limit (as this machine's is, with a factor of 1) answers within
// the limit; with 1 it hangs; and one that never answers is killed after
// three times the limit, and said to hang.
void check_scaled_limits(milliseconds native) {
    milliseconds usual{};
    {
        const TimeFactor factor("1");
        usual = program_runner::time_limit(native);
    }
    const milliseconds late = usual * 3 / 2;
    struct Case {
        const char* factor;
        std::optional<milliseconds> answer_after;
        bool answers;
    };
    for (const Case& c : {Case{"1", late, false}, Case{"3", late, true}, Case{"3", std::nullopt, false}}) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << ", answering "
                                        << (c.answer_after ? "after " + std::to_string(c.answer_after->count()) + " ms"
                                                           : std::string("never")));
        const TimeFactor factor(c.factor);
        const milliseconds limit = usual * std::atoi(c.factor);
        EXPECT_EQ(program_runner::time_limit(native), limit);
        const auto start = std::chrono::steady_clock::now();
        if (c.answers) {
            EXPECT_EQ(program_runner::run("", stand_in(c.answer_after, native)).out, "answered\n");
            continue;
        }
        try {
            program_runner::run("", stand_in(c.answer_after, native));
            ADD_FAILURE() << "the stand-in was not said to hang";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "the program hangs: killed after " + std::to_string(limit.count()) + " ms");
            EXPECT_GE(std::chrono::steady_clock::now() - start, limit);
        }
    }
}

// The stand-in runs natively where the program is emulated too: a limit of
// half a second either way.
TEST(TimeLimits, TheFactorGivesASlowProgramTimeAndAHangStillHangs) {
    check_scaled_limits(milliseconds(program_runner::program_is_emulated() ? 500 / 6 : 500));
}

// The same with the usual limit: a program answering after 15 s (natively)
// passes with a factor of 3.  A minute and more: run it by hand, with
// --gtest_also_run_disabled_tests.
TEST(TimeLimits, DISABLED_WithTheUsualLimitAProgramAnsweringAfterFifteenSecondsPassesWithAFactorOfThree) {
    check_scaled_limits(program_runner::kUsualTimeLimit);
}

TEST(TimeLimits, AFactorThatIsNoWholeNumberFromOneToAHundredIsRefused) {
    for (const char* value : {"0", "101", "-1", "abc", "3x", " 3", "1.5", "99999999999"}) {
        SCOPED_TRACE(value);
        const TimeFactor factor(value);
        EXPECT_THROW(program_runner::time_limit(milliseconds(500)), std::runtime_error);
        EXPECT_THROW(program_runner::run("", stand_in(milliseconds(0), milliseconds(500))), std::runtime_error);
    }
    for (const char* value : {"1", "100"}) {
        const TimeFactor factor(value);
        EXPECT_NO_THROW(program_runner::time_limit(milliseconds(500))) << value;
    }
}

}  // namespace

// The program runner itself.  Its time limits, on a stand-in for the
// program: a shell that answers after a pause, or never.
// TRANSLATE_POINTS_TIME_FACTOR gives a slow machine's program more time,
// and one that never answers still hangs.  And the program it runs: the
// one TRANSLATE_POINTS_PROGRAM names, where that is set.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "program_runner.hpp"

namespace {

using std::chrono::milliseconds;

// An environment variable set (or unset, for nullptr) for as long as this
// lives, as it was again after.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class TimeFactor : public EnvironmentVariable {
public:
    explicit TimeFactor(const char* value) : EnvironmentVariable("TRANSLATE_POINTS_TIME_FACTOR", value) {}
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
// passes with a factor of 3.  It takes a minute and more, so it is run by
// hand (HACKING.md), and ctest does not list it.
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

// Named a program that does not exist, the runner starts that, not the
// program built beside the tests: nothing runs, and nothing is printed.
// (The whole suite runs so against an installed program.)
TEST(TestedProgram, IsTheOneTheEnvironmentNames) {
    const EnvironmentVariable tested("TRANSLATE_POINTS_PROGRAM", "/nonexistent/translate-points");
    const program_runner::Outcome outcome = program_runner::run("10\n20\n1\n2\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(WIFEXITED(outcome.wait_status) && WEXITSTATUS(outcome.wait_status) == 0);
}

}  // namespace

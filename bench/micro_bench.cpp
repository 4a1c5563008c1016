// Nanoseconds to read one number (by the fast path, and by the general
// path) and to print one (of the usual size, and of 2^64 and more).
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "number_format.hpp"
#include "number_reading.hpp"
#include "short_number.hpp"

namespace {

using translate_points::format_fixed6;
using translate_points::kMaxFixed6Length;
using translate_points::NumberScanner;
using translate_points::to_float;

const std::vector<std::string> kTexts = {"-123.456", "987.001", "0.5", "-0.125", "42", "3.14159265358979"};

// As the program reads most numbers: from a buffer with room to spare.
void ReadShortNumber(benchmark::State& state) {
    std::vector<std::vector<char>> windows;
    for (const std::string& text : kTexts) {
        windows.emplace_back(2 * translate_points::kShortNumberWindow, '\0');
        std::memcpy(windows.back().data(), (text + "\n").data(), text.size() + 1);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(translate_points::read_short_number(windows[i++ % windows.size()].data()));
    }
}
BENCHMARK(ReadShortNumber);

// The general path: one scanner, reset for each number, and the number
// followed by its line end.
void ReadNumber(benchmark::State& state) {
    std::vector<std::string> lines;
    for (const std::string& text : kTexts) lines.push_back(text + "\n");
    NumberScanner scanner;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& line = lines[i++ % lines.size()];
        scanner.reset();
        scanner.feed(line.data(), line.data() + line.size());
        benchmark::DoNotOptimize(to_float(scanner.record()));
    }
}
BENCHMARK(ReadNumber);

// Printing, of values of the usual size, and of values of 2^64 and more,
// which are integers.
using Values = std::array<float, 6>;

void FormatNumber(benchmark::State& state, const Values& values) {
    char text[kMaxFixed6Length];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format_fixed6(values[i++ % values.size()], text));
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(FormatNumber, usual, Values{-110.956F, 994.251F, 0.5F, 1234567.0F, -0.000123F, 3.1415927F});
BENCHMARK_CAPTURE(FormatNumber, huge, Values{0x1p64F, -3.4e38F, 1e20F, 0x1.234p100F, 6.02e23F, -0x1.fffffep127F});

}  // namespace

BENCHMARK_MAIN();

// Writes a deterministic input for translate-points: an offset pair, then
// `points` points, one number a line.
//
//   generate_points POINTS > input.txt          numbers as people type them
//                                               (-123.456)
//   generate_points POINTS mixed > input.txt    numbers as exported
//                                               coordinates look
//
// The mixed input: per point, map degrees with 7 decimals (45%), integer
// pixel positions (20%), metres with 1 to 3 decimals (25%), numbers of 9 to
// 12 significant digits (6%) and numbers in exponent form (4%).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::uint64_t state = 0x9e3779b97f4a7c15ULL;

std::uint64_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
}

// A uniform integer in [low, high].
long long uniform(long long low, long long high) {
    return low + static_cast<long long>(next() % static_cast<std::uint64_t>(high - low + 1));
}

// value / 10^decimals with exactly that many decimals.
int fixed(char* line, long long value, int decimals) {
    static constexpr long long kPowers[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000};
    const char* sign = value < 0 ? "-" : "";
    const long long magnitude = value < 0 ? -value : value;
    if (decimals == 0) return std::snprintf(line, 32, "%s%lld\n", sign, magnitude);
    return std::snprintf(line, 32, "%s%lld.%0*lld\n", sign, magnitude / kPowers[decimals], decimals,
                         magnitude % kPowers[decimals]);
}

int typed(char* line) { return fixed(line, uniform(-1'000'000, 999'999), 3); }

int mixed(char* line, int kind) {
    if (kind < 45) return fixed(line, uniform(-1'800'000'000, 1'800'000'000), 7);  // degrees
    if (kind < 65) return fixed(line, uniform(0, 3839), 0);                        // pixels
    if (kind < 90) {                                                               // metres
        const int decimals = static_cast<int>(uniform(1, 3));
        return fixed(line, uniform(-5'000'000, 5'000'000) / (decimals == 1 ? 100 : decimals == 2 ? 10 : 1), decimals);
    }
    if (kind < 96) {  // 9 to 12 significant digits
        const int digits = static_cast<int>(uniform(9, 12));
        const int decimals = static_cast<int>(uniform(2, 6));
        long long value = uniform(1, 9);
        for (int i = 1; i < digits; ++i) value = value * 10 + uniform(0, 9);
        return fixed(line, next() % 2 ? value : -value, decimals);
    }
    // exponent form
    return std::snprintf(line, 32, "%s%lld.%02llde%s%lld\n", next() % 2 ? "-" : "", uniform(1, 9), uniform(0, 99),
                         next() % 2 ? "-" : "", uniform(0, 6));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "mixed") != 0)) {
        std::fprintf(stderr, "usage: generate_points POINTS [mixed]\n");
        return 2;
    }
    const unsigned long long points = std::strtoull(argv[1], nullptr, 10);
    const bool is_mixed = argc == 3;
    std::string out = "12.5\n-7.25\n";
    char line[32];
    for (unsigned long long i = 0; i < points; ++i) {
        const int kind = is_mixed ? static_cast<int>(uniform(0, 99)) : 0;
        for (int coordinate = 0; coordinate < 2; ++coordinate) {
            const int size = is_mixed ? mixed(line, kind) : typed(line);
            out.append(line, static_cast<std::size_t>(size));
        }
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

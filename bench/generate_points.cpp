// Writes a deterministic input for translate-points: an offset pair, then
// `points` points, one number a line, in the form people type (-123.456).
//
//   generate_points POINTS > input.txt
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_points POINTS\n");
        return 2;
    }
    const unsigned long long points = std::strtoull(argv[1], nullptr, 10);
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    std::string out = "12.5\n-7.25\n";
    char line[32];
    for (unsigned long long i = 0; i < 2 * points; ++i) {
        const auto thousandths = static_cast<long long>(next() % 2'000'000) - 1'000'000;
        const char* sign = thousandths < 0 ? "-" : "";
        const long long magnitude = thousandths < 0 ? -thousandths : thousandths;
        const int size = std::snprintf(line, sizeof line, "%s%lld.%03lld\n", sign, magnitude / 1000, magnitude % 1000);
        out.append(line, static_cast<std::size_t>(size));
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

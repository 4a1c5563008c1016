// Text from the input as a message quotes it: its first bytes, kept as the
// reader goes (the buffer they came from is soon read over), and shown
// escaped, so that nothing typed or piped in can drive the terminal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace translate_points {

// The first bytes of a longer text.  A value, small and with no allocation,
// as it travels with each read of the general path.
class Excerpt {
public:
    static constexpr std::size_t kLimit = 40;

    // Appends size bytes of the text, of which it keeps what fits.
    void add(const char* bytes, std::size_t size);
    // The text turned out to be only its first length bytes: keeps no more
    // of them, and notes whether it holds fewer.
    void cut(std::uint64_t length);

    [[nodiscard]] std::string_view bytes() const { return {bytes_.data(), size_}; }
    // Whether the text went on beyond the bytes kept.
    [[nodiscard]] bool truncated() const { return truncated_; }

private:
    std::array<char, kLimit> bytes_{};
    std::uint8_t size_ = 0;
    bool truncated_ = false;
};

// The text in double quotes, printable ASCII as it is, every other byte (and
// the quote and backslash) as \xNN or \" and \\, and "..." after it where
// it was cut short.
[[nodiscard]] std::string quoted(const Excerpt& text);

}  // namespace translate_points

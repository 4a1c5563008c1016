#include "excerpt.hpp"

#include <algorithm>
#include <cstring>

namespace translate_points {

void Excerpt::add(const char* bytes, std::size_t size) {
    const std::size_t room = kLimit - size_;
    if (size > room) truncated_ = true;
    const std::size_t kept = std::min(size, room);
    std::memcpy(bytes_.data() + size_, bytes, kept);
    size_ = static_cast<std::uint8_t>(size_ + kept);
}

void Excerpt::cut(std::uint64_t length) {
    if (length < size_) size_ = static_cast<std::uint8_t>(length);
    truncated_ = length > size_;
}

std::string quoted(const Excerpt& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text.bytes()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    out += '"';
    if (text.truncated()) out += "...";
    return out;
}

}  // namespace translate_points

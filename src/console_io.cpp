#include "console_io.hpp"

#include <algorithm>
#include <cstring>

namespace translate_points {
namespace {

constexpr bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::size_t MemorySource::read_some(char* into, std::size_t capacity) {
    const std::size_t size = std::min({capacity, chunk_, bytes_.size() - position_});
    std::memcpy(into, bytes_.data() + position_, size);
    position_ += size;
    return size;
}

void Excerpt::add(const char* from, std::size_t size) {
    const std::size_t room = kLimit - bytes.size();
    if (size > room) truncated = true;
    bytes.append(from, std::min(size, room));
}

ConsoleWriter::ConsoleWriter(ByteSink& sink) : sink_(sink), buffer_(std::make_unique<char[]>(kCapacity)) {}

void ConsoleWriter::write(std::string_view text) {
    while (!text.empty()) {
        if (used_ == kCapacity) flush();
        const std::size_t size = std::min(text.size(), kCapacity - used_);
        std::memcpy(buffer_.get() + used_, text.data(), size);
        used_ += size;
        text.remove_prefix(size);
    }
}

char* ConsoleWriter::reserve(std::size_t size) {
    if (kCapacity - used_ < size) flush();
    return buffer_.get() + used_;
}

void ConsoleWriter::flush() {
    if (used_ == 0) return;
    const std::string_view pending(buffer_.get(), used_);
    used_ = 0;
    sink_.write_all(pending);
}

ConsoleReader::ConsoleReader(ByteSource& keyboard, ConsoleWriter& screen)
    : keyboard_(keyboard), screen_(screen), buffer_(std::make_unique<char[]>(kCapacity)) {}

bool ConsoleReader::refill() {
    if (input_ended_) return false;
    if (scanning_ && !token_head_.truncated) {
        token_head_.add(buffer_.get() + token_start_, end_ - token_start_);
    }
    screen_.flush();
    const std::size_t got = keyboard_.read_some(buffer_.get(), kCapacity);
    position_ = 0;
    end_ = got;
    token_start_ = 0;
    if (got == 0) input_ended_ = true;
    return got != 0;
}

ConsoleReader::Token ConsoleReader::read_number() {
    for (;;) {
        while (position_ != end_ && is_space(buffer_[position_])) ++position_;
        if (position_ != end_) break;
        if (!refill()) return Token::kEndOfInput;
    }

    scanner_.reset();
    scanning_ = true;
    token_start_ = position_;
    token_head_.bytes.clear();
    token_head_.truncated = false;
    for (;;) {
        const char* const base = buffer_.get();
        position_ = static_cast<std::size_t>(scanner_.feed(base + position_, base + end_) - base);
        if (scanner_.done()) break;
        if (!refill()) {
            scanner_.finish();
            break;
        }
    }
    scanning_ = false;
    line_pending_ = true;
    return scanner_.outcome() == NumberScanner::Outcome::kNumber ? Token::kNumber : Token::kNoNumber;
}

Excerpt ConsoleReader::number_text() const {
    Excerpt text = token_head_;
    if (!text.truncated) text.add(buffer_.get() + token_start_, position_ - token_start_);
    // What was consumed may end in an exponent mark and sign that turned out
    // not to belong to the number.
    const std::uint64_t length = scanner_.length();
    if (length < text.bytes.size()) {
        text.bytes.resize(length);
    } else if (length > text.bytes.size()) {
        text.truncated = true;
    }
    return text;
}

Excerpt ConsoleReader::discard_unreadable() {
    Excerpt text;
    const std::string_view taken = scanner_.consumed_prefix();
    text.add(taken.data(), taken.size());
    drop_line(&text);
    // The carriage return of a CRLF line end is no part of what was typed.
    if (!text.truncated && text.bytes.ends_with('\r')) text.bytes.pop_back();
    return text;
}

void ConsoleReader::drop_line(Excerpt* dropped) {
    if (!line_pending_) return;
    line_pending_ = false;
    for (;;) {
        const char* const start = buffer_.get() + position_;
        const auto size = end_ - position_;
        const auto* line_end = static_cast<const char*>(std::memchr(start, '\n', size));
        if (dropped != nullptr) dropped->add(start, line_end != nullptr ? line_end - start : size);
        if (line_end != nullptr) {
            position_ += static_cast<std::size_t>(line_end - start) + 1;
            return;
        }
        position_ = end_;
        if (!refill()) return;
    }
}

}  // namespace translate_points

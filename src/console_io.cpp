#include "console_io.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace translate_points {
namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// The first line end in [p, end), or end.
const char* find_line_end(const char* p, const char* end) {
    while (p != end && !line_ends::is_line_end(*p)) ++p;
    return p;
}

}  // namespace

void Excerpt::add(const char* from, std::size_t size) {
    const std::size_t room = kLimit - bytes.size();
    if (size > room) truncated = true;
    bytes.append(from, std::min(size, room));
}

ConsoleWriter::ConsoleWriter(ByteSink& sink)
    : sink_(sink),
      buffer_(std::make_unique<char[]>(kCapacity)),
      next_(buffer_.get()),
      limit_(buffer_.get() + kCapacity) {}

void ConsoleWriter::write_in_pieces(std::string_view text) {
    while (!text.empty()) {
        if (room() == 0) flush();
        const std::size_t size = std::min(text.size(), room());
        std::memcpy(next_, text.data(), size);
        next_ += size;
        text.remove_prefix(size);
    }
}

void ConsoleWriter::flush() {
    if (next_ == buffer_.get()) return;
    const std::string_view pending(buffer_.get(), static_cast<std::size_t>(next_ - buffer_.get()));
    next_ = buffer_.get();
    sink_.write_all(pending);
}

ConsoleReader::ConsoleReader(ByteSource& input, ConsoleWriter& screen)
    : input_(input),
      screen_(screen),
      buffer_(new char[1 + kCapacity + 1]),
      position_(buffer_.get() + 1),
      end_(buffer_.get() + 1) {
    buffer_[0] = '\n';  // no line has begun
    *end_ = '\0';
}

// Waits for the next bytes of the input, after those still pending, which
// move to the front of the buffer (there are some only while a byte-order
// mark is gathered).  Returns false at the end of the input.
bool ConsoleReader::refill() {
    if (input_ended_) return false;
    screen_.flush();
    char* const first = buffer_.get() + 1;
    const std::size_t kept = bytes_left();
    first[-1] = position_[-1];
    std::memmove(first, position_, kept);
    const std::size_t got = input_.read_some(first + kept, kCapacity - kept);
    position_ = first;
    end_ = first + kept + got;
    *end_ = '\0';
    input_ended_ = got == 0;
    return !input_ended_;
}

void ConsoleReader::pass_byte_order_mark() {
    byte_order_mark_passed_ = true;
    // Gather its three bytes, as long as what came so far may begin one.
    while (bytes_left() < kByteOrderMark.size() && kByteOrderMark.starts_with(pending()) && refill()) {
    }
    if (pending().starts_with(kByteOrderMark)) position_ += kByteOrderMark.size();
}

ConsoleReader::Token ConsoleReader::read_any_number() {
    const char* const start = position_;
    bool refilled = false;
    if (!byte_order_mark_passed_) {
        pass_byte_order_mark();
        refilled = true;
    }
    for (;;) {
        // White space and line ends, counted.
        for (; position_ != end_; ++position_) {
            const char c = *position_;
            if (line_ends::is_line_end(c)) {
                line_ += static_cast<unsigned>(line_ends::ends_a_line(position_));
            } else if (!is_blank(c)) {
                break;
            }
        }
        if (position_ != end_) break;
        if (!refill()) return Token::kEndOfInput;
        refilled = true;
    }

    // After white space or a read, the fast path may serve after all.
    if ((refilled || position_ != start) && bytes_left() >= kShortNumberWindow && take_short_number(position_)) {
        return Token::kNumber;
    }

    line_pending_ = true;
    number_is_short_ = false;
    token_start_ = position_;
    token_head_ = {};
    scanner_.reset();
    for (;;) {
        position_ = scanner_.feed(position_, end_);
        if (scanner_.done()) break;
        // The number goes on in the next read: keep what a message may quote.
        if (!token_head_.truncated) token_head_.add(token_start_, static_cast<std::size_t>(end_ - token_start_));
        if (!refill()) {
            scanner_.finish();
            break;
        }
        token_start_ = position_;
    }
    if (scanner_.outcome() != NumberScanner::Outcome::kNumber) return Token::kNoNumber;
    number_ = to_float(scanner_.record());
    return Token::kNumber;
}

Excerpt ConsoleReader::number_text() const {
    // What was consumed may end in an exponent mark and sign that turned out
    // not to belong to the number: the number is its first length bytes.
    Excerpt text = token_head_;
    if (!text.truncated) text.add(token_start_, static_cast<std::size_t>(position_ - token_start_));
    const std::uint64_t length = scanner_.length();
    if (length < text.bytes.size()) text.bytes.resize(length);
    text.truncated = length > text.bytes.size();
    return text;
}

ConsoleReader::RefusedLine ConsoleReader::drop_refused_line() {
    assert(!number_is_short_);
    RefusedLine refused{line_, {}};
    if (scanner_.outcome() == NumberScanner::Outcome::kNumber) {
        refused.text = number_text();
        discard_step();
    } else {
        const std::string_view taken = scanner_.consumed_prefix();
        refused.text.add(taken.data(), taken.size());
        drop_line(&refused.text);
    }
    return refused;
}

void ConsoleReader::drop_line(Excerpt* dropped) {
    if (!line_pending_) return;
    line_pending_ = false;
    for (;;) {
        const char* const line_end = find_line_end(position_, end_);
        if (dropped != nullptr) dropped->add(position_, static_cast<std::size_t>(line_end - position_));
        if (line_end != end_) {
            line_ += static_cast<unsigned>(line_ends::ends_a_line(line_end));
            position_ = line_ends::past(line_end);
            return;
        }
        position_ = end_;
        if (!refill()) return;
    }
}

}  // namespace translate_points

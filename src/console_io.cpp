#include "console_io.hpp"

#include <algorithm>
#include <cstring>

namespace translate_points {
namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
constexpr bool is_line_end(char c) { return c == '\n' || c == '\r'; }

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// The first LF or CR in [p, end), or end.
const char* find_line_end(const char* p, const char* end) {
    while (p != end && !is_line_end(*p)) ++p;
    return p;
}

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

ConsoleReader::ConsoleReader(ByteSource& keyboard, ConsoleWriter& screen)
    : keyboard_(keyboard),
      screen_(screen),
      buffer_(new char[kCapacity + 1]),
      position_(buffer_.get()),
      end_(buffer_.get()) {
    *end_ = '\0';
}

bool ConsoleReader::refill() {
    if (input_ended_) return false;
    if (scanning_ && !token_head_.truncated) {
        token_head_.add(token_start_, static_cast<std::size_t>(end_ - token_start_));
    }
    screen_.flush();
    const std::size_t got = keyboard_.read_some(buffer_.get(), kCapacity);
    position_ = buffer_.get();
    end_ = buffer_.get() + got;
    *end_ = '\0';
    token_start_ = position_;
    if (got == 0) {
        input_ended_ = true;
        return false;
    }
    inside_line_ = !is_line_end(end_[-1]);
    return true;
}

void ConsoleReader::pass_byte_order_mark() {
    started_ = true;
    // Gather its three bytes, as long as what came so far may begin one.
    while (bytes_left() < kByteOrderMark.size() && !input_ended_ &&
           kByteOrderMark.starts_with(std::string_view(position_, bytes_left()))) {
        screen_.flush();
        const std::size_t got = keyboard_.read_some(end_, kCapacity - static_cast<std::size_t>(end_ - buffer_.get()));
        if (got == 0) {
            input_ended_ = true;
            break;
        }
        end_ += got;
        *end_ = '\0';
        inside_line_ = !is_line_end(end_[-1]);
    }
    if (std::string_view(position_, bytes_left()).starts_with(kByteOrderMark)) {
        position_ += kByteOrderMark.size();
    }
}

ConsoleReader::Token ConsoleReader::read_any_number() {
    // Where the window is in the buffer, read_number has tried the fast
    // path here and found no short number.
    const bool fast_path_declined = bytes_left() >= kShortNumberWindow;
    const char* const start = position_;
    bool refilled = false;
    if (!started_) {
        if (end_ == buffer_.get() && !refill()) return Token::kEndOfInput;
        refilled = true;
        pass_byte_order_mark();
    }
    for (;;) {
        // White space and line ends, counted.  Every one of them is a
        // control character or the blank.
        for (; position_ != end_; ++position_) {
            const char c = *position_;
            if (static_cast<unsigned char>(c) > ' ') break;
            if (c == '\n') {
                if (!after_cr_) ++line_;
                after_cr_ = false;
            } else if (c == '\r') {
                ++line_;
                after_cr_ = true;
            } else if (is_blank(c)) {
                after_cr_ = false;
            } else {
                break;
            }
        }
        if (position_ != end_) break;
        if (!refill()) return Token::kEndOfInput;
        refilled = true;
    }
    after_cr_ = false;

    // After white space or a read, the fast path may serve after all.
    const bool moved = refilled || position_ != start;
    if ((moved || !fast_path_declined) && bytes_left() >= kShortNumberWindow && take_short_number(position_)) {
        return Token::kNumber;
    }

    line_pending_ = true;
    token_start_ = position_;
    token_line_ = line_;

    scanner_.reset();
    scanning_ = true;
    token_head_.bytes.clear();
    token_head_.truncated = false;
    for (;;) {
        position_ = scanner_.feed(position_, end_);
        if (scanner_.done()) break;
        if (!refill()) {
            scanner_.finish();
            break;
        }
    }
    scanning_ = false;
    number_is_short_ = false;
    if (scanner_.outcome() != NumberScanner::Outcome::kNumber) return Token::kNoNumber;
    number_ = to_float(scanner_.record());
    return Token::kNumber;
}

Excerpt ConsoleReader::number_text() const {
    Excerpt text = token_head_;
    if (!text.truncated) text.add(token_start_, static_cast<std::size_t>(position_ - token_start_));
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
    return text;
}

void ConsoleReader::drop_line(Excerpt* dropped) {
    if (!line_pending_) return;
    line_pending_ = false;
    for (;;) {
        const char* const line_end = find_line_end(position_, end_);
        if (dropped != nullptr) dropped->add(position_, static_cast<std::size_t>(line_end - position_));
        if (line_end != end_) {
            ++line_;
            position_ = line_end + 1;
            // A CR LF is one line end, even where the LF is still to come.
            if (*line_end == '\r') {
                if (*position_ == '\n') {
                    ++position_;
                } else {
                    after_cr_ = position_ == end_;  // (the NUL at end_ is no LF)
                }
            }
            return;
        }
        position_ = end_;
        if (!refill()) return;
    }
}

}  // namespace translate_points

#include "console_io.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace translate_points {
namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
static_assert(ConsoleReader::kMinCapacity == kByteOrderMark.size());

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

void Excerpt::cut(std::uint64_t length) {
    if (length < bytes.size()) bytes.resize(length);
    truncated = length > bytes.size();
}

ConsoleWriter::ConsoleWriter(ByteSink& sink, std::size_t capacity)
    : sink_(sink), buffer_(new char[capacity]), next_(buffer_.get()), limit_(buffer_.get() + capacity) {
    assert(capacity >= kMinCapacity);
}

void ConsoleWriter::flush() {
    if (next_ == buffer_.get()) return;
    const std::string_view pending(buffer_.get(), static_cast<std::size_t>(next_ - buffer_.get()));
    next_ = buffer_.get();
    sink_.write_all(pending);
}

void ConsoleWriter::close() {
    flush();
    sink_.close();
}

ConsoleReader::ConsoleReader(ByteSource& input, ConsoleWriter& screen, std::size_t capacity)
    : input_(input),
      screen_(screen),
      capacity_(capacity),
      buffer_(new char[1 + capacity + 1]),
      position_(buffer_.get() + 1),
      end_(buffer_.get() + 1) {
    assert(capacity >= kMinCapacity);
    buffer_[0] = '\n';  // no line has begun
    *end_ = '\0';
}

bool ConsoleReader::invariants_hold() const {
    const char* const first = buffer_.get() + 1;
    return first <= position_ && position_ <= end_ && end_ <= first + capacity_ && *end_ == '\0' &&
           (!input_ended_ || bytes_left() < kShortNumberWindow);
}

// Waits for the next bytes of the input, after those still pending, which
// move to the front of the buffer (there are some only while a byte-order
// mark is gathered).  Returns false at the end of the input.
bool ConsoleReader::refill() {
    assert(invariants_hold());
    if (input_ended_) return false;
    screen_.flush();
    char* const first = buffer_.get() + 1;
    const std::size_t kept = bytes_left();
    assert(kept < kByteOrderMark.size() && kept < capacity_);
    first[-1] = position_[-1];
    std::memmove(first, position_, kept);
    const std::size_t got = input_.read_some(first + kept, capacity_ - kept);
    assert(got <= capacity_ - kept);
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

// Drops the marked line, then passes white space, waiting for input as
// long as there is only white space, up to the first byte of other text,
// and takes that.
ConsoleReader::Reading ConsoleReader::read_past_white_space() {
    if (!byte_order_mark_passed_) pass_byte_order_mark();
    if (rest_of_line_ == RestOfLine::kMarked) drop_line(nullptr);
    for (;;) {
        while (position_ != end_) {
            const char c = *position_;
            if (line_ends::is_line_end(c)) {
                position_ = pass_line_end(position_);
            } else if (is_blank(c)) {
                ++position_;
            } else {
                return take_text(position_);
            }
        }
        if (!refill()) return {Reading::Found::kEndOfInput, 0.0F};
    }
}

// The general path: the scanner takes the number in the pieces that the
// reads hand over, however long it is.
ConsoleReader::Reading ConsoleReader::read_long_number() {
    rest_of_line_ = RestOfLine::kPending;
    scanner_.reset();
    long_number_text_.clear();
    for (;;) {
        // What a message may quote is kept before the next read moves the
        // buffer on.
        const char* const piece = position_;
        position_ = scanner_.feed(piece, end_);
        long_number_text_.add(piece, static_cast<std::size_t>(position_ - piece));
        if (scanner_.done()) break;
        if (!refill()) {
            scanner_.finish();
            break;
        }
    }
    if (scanner_.outcome() != NumberScanner::Outcome::kNumber) return {Reading::Found::kNoNumber, 0.0F};
    // What was consumed may end in an exponent mark and sign that turned out
    // not to belong to the number.
    long_number_text_.cut(scanner_.length());
    return {Reading::Found::kNumber, to_float(scanner_.record())};
}

ConsoleReader::RefusedLine ConsoleReader::drop_refused_line(const Reading& refused) {
    assert(refused.found == Reading::Found::kNumber || refused.found == Reading::Found::kNoNumber);
    RefusedLine line{line_, long_number_text_};
    // A number is quoted alone; text that is no number, with the rest of
    // its line.
    drop_line(refused.found == Reading::Found::kNoNumber ? &line.text : nullptr);
    return line;
}

void ConsoleReader::drop_line(Excerpt* dropped) {
    assert(rest_of_line_ != RestOfLine::kNone);
    rest_of_line_ = RestOfLine::kNone;
    for (;;) {
        const char* const line_end = find_line_end(position_, end_);
        if (dropped != nullptr) dropped->add(position_, static_cast<std::size_t>(line_end - position_));
        if (line_end != end_) {
            position_ = pass_line_end(line_end);
            return;
        }
        position_ = end_;
        if (!refill()) return;
    }
}

}  // namespace translate_points

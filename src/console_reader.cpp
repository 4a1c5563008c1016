#include "console_reader.hpp"

#include <cstring>
#include <string_view>

namespace translate_points {
namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
static_assert(ConsoleReader::kMinCapacity == kByteOrderMark.size());

std::size_t bytes_left(const InputPlace& place) { return static_cast<std::size_t>(place.end - place.next); }

// Past the line end at place.next.  Lines are counted here, and where
// ConsoleReader::read_usual_number passes the LF right after a number.
void pass_line_end(InputPlace& place) {
    place.line += static_cast<unsigned>(line_ends::ends_a_line(place.next));
    place.next = line_ends::past(place.next);
}

// The first line end in [p, end), or end.
const char* find_line_end(const char* p, const char* end) {
    while (p != end && !line_ends::is_line_end(*p)) ++p;
    return p;
}

}  // namespace

ConsoleReader::ConsoleReader(ByteSource& input, std::size_t capacity)
    : input_(input), capacity_(capacity), buffer_(new char[1 + capacity + 1]) {
    assert(capacity >= kMinCapacity);
    buffer_[0] = '\n';  // no line has begun
    buffer_[1] = '\0';
}

InputPlace ConsoleReader::start() const {
    const char* const first = buffer_.get() + 1;
    return {first, first, 1, RestOfLine::kNone};
}

bool ConsoleReader::holds(const InputPlace& place) const {
    const char* const first = buffer_.get() + 1;
    return first <= place.next && place.next <= place.end && place.end <= first + capacity_ && *place.end == '\0' &&
           (!input_ended_ || bytes_left(place) < kShortNumberWindow);
}

// Waits for the next bytes of the input, after those still pending, which
// move to the front of the buffer (there are some only while a byte-order
// mark is gathered).  Returns false at the end of the input.
bool ConsoleReader::refill(InputPlace& place) {
    assert(holds(place));
    if (input_ended_) return false;
    char* const first = buffer_.get() + 1;
    const std::size_t kept = bytes_left(place);
    assert(kept < kByteOrderMark.size() && kept < capacity_);
    first[-1] = place.next[-1];
    std::memmove(first, place.next, kept);
    const std::size_t got = input_.read_some(first + kept, capacity_ - kept);
    assert(got <= capacity_ - kept);
    char* const end = first + kept + got;
    *end = '\0';
    place.next = first;
    place.end = end;
    input_ended_ = got == 0;
    return !input_ended_;
}

void ConsoleReader::pass_byte_order_mark(InputPlace& place) {
    byte_order_mark_passed_ = true;
    const auto pending = [&place] { return std::string_view(place.next, bytes_left(place)); };
    // Gather its three bytes, as long as what came so far may begin one.
    while (bytes_left(place) < kByteOrderMark.size() && kByteOrderMark.starts_with(pending()) && refill(place)) {
    }
    if (pending().starts_with(kByteOrderMark)) place.next += kByteOrderMark.size();
}

ConsoleReader::Reading ConsoleReader::read_number(const InputPlace& from) {
    InputPlace place = from;
    assert(holds(place));
    if (!byte_order_mark_passed_) pass_byte_order_mark(place);
    if (place.rest_of_line == RestOfLine::kMarked) drop_line(place, nullptr);
    for (;;) {
        while (place.next != place.end) {
            const char c = *place.next;
            if (line_ends::is_line_end(c)) {
                pass_line_end(place);
            } else if (is_blank(c)) {
                ++place.next;
            } else {
                return take_text(place);
            }
        }
        if (!refill(place)) return {Reading::Found::kEndOfInput, 0.0F, place, {}};
    }
}

// The read at place, where text starts, by the path short_number_at
// chooses.
ConsoleReader::Reading ConsoleReader::take_text(InputPlace place) {
    const ShortNumber number = short_number_at(place.next, place.end);
    if (number.end == nullptr) return read_long_number(place);
    place.next = number.end;
    place.rest_of_line = RestOfLine::kPending;
    return {Reading::Found::kNumberBelow1e19, number.value, place, {}};
}

// The general path: the scanner takes the number in the pieces that the
// reads hand over, however long it is.
ConsoleReader::Reading ConsoleReader::read_long_number(InputPlace place) {
    place.rest_of_line = RestOfLine::kPending;
    scanner_.reset();
    Excerpt text;
    for (;;) {
        // What a message may quote is kept before the next read moves the
        // buffer on.
        const char* const piece = place.next;
        place.next = scanner_.feed(piece, place.end);
        text.add(piece, static_cast<std::size_t>(place.next - piece));
        if (scanner_.done()) break;
        if (!refill(place)) {
            scanner_.finish();
            break;
        }
    }
    if (scanner_.outcome() != NumberScanner::Outcome::kNumber) return {Reading::Found::kNoNumber, 0.0F, place, text};
    // What was consumed may end in an exponent mark and sign that turned out
    // not to belong to the number.
    text.cut(scanner_.length());
    return {Reading::Found::kNumber, to_float(scanner_.record()), place, text};
}

ConsoleReader::RefusedLine ConsoleReader::drop_refused_line(const Reading& refused) {
    assert(refused.found == Reading::Found::kNumber || refused.found == Reading::Found::kNoNumber);
    RefusedLine line{refused.place.line, refused.text, refused.place};
    // A number is quoted alone; text that is no number, with the rest of
    // its line.
    drop_line(line.place, refused.found == Reading::Found::kNoNumber ? &line.text : nullptr);
    return line;
}

void ConsoleReader::drop_line(InputPlace& place, Excerpt* dropped) {
    assert(place.rest_of_line != RestOfLine::kNone);
    place.rest_of_line = RestOfLine::kNone;
    for (;;) {
        const char* const line_end = find_line_end(place.next, place.end);
        if (dropped != nullptr) dropped->add(place.next, static_cast<std::size_t>(line_end - place.next));
        if (line_end != place.end) {
            place.next = line_end;
            pass_line_end(place);
            return;
        }
        place.next = place.end;
        if (!refill(place)) return;
    }
}

}  // namespace translate_points

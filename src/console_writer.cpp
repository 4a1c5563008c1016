#include "console_writer.hpp"

namespace translate_points {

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

}  // namespace translate_points

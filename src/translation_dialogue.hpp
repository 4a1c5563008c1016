// The translation dialogue: the whole of translate-points.
//
// The user enters an offset pair, x and then y, one number a line; then one
// point after another the same way, and for each point the program prints
// the point translated by the offset, in single precision with six decimals.
#pragma once

#include <cstddef>
#include <string_view>

#include "byte_streams.hpp"
#include "console_reader.hpp"
#include "console_writer.hpp"

namespace translate_points {

// The dialogue's fixed texts, in the order they first appear.
inline constexpr std::string_view kCreditBanner = "Created by: Kestrin. With Ideas From: Tolvane\n";
inline constexpr std::string_view kInputPrompt = "Please input x <enter> y <enter> \n";
inline constexpr std::string_view kThankYou = "Thank You\n";
inline constexpr std::string_view kCoordinatesRequest =
    "\n\n Please input coordinates to compute, in same format as above:\n";
// After each point, the result line "X = %f Y= %f \n": these texts around
// its two values, each printed as printf's "%f" prints it.
inline constexpr std::string_view kResultBeforeX = "X = ";
inline constexpr std::string_view kResultBeforeY = " Y= ";
inline constexpr std::string_view kResultEnd = " \n";
// After each result line.
inline constexpr std::string_view kCoordinatesHeader = "\n\n Coordinates:\n";

// The sizes of the buffers the dialogue reads and writes through: the
// largest read it asks for, and the most output it collects before handing
// it on.  (Tests make them small, so that the edges of a buffer fall
// everywhere.)
struct BufferCapacities {
    std::size_t input = ConsoleReader::kCapacity;   // at least ConsoleReader::kMinCapacity
    std::size_t output = ConsoleWriter::kCapacity;  // at least ConsoleWriter::kMinCapacity
};

// Runs the dialogue, reading input and writing its texts to output, until
// the input ends, and returns the exit status: 0 where the input ends
// between pairs, 1 where it ends inside a pair, a read or write fails or a
// message cannot be delivered.  Messages go to diagnostics, one line each.
// Both outputs are closed at the end.
//
// Lines that cannot be used (no number, a number beyond single precision, a
// point whose translation would overflow) are reported and dropped, and the
// same value is asked for again; output holds only the dialogue.
int run_translation_dialogue(ByteSource& input, ByteSink& output, ByteSink& diagnostics,
                             BufferCapacities capacities = {});

}  // namespace translate_points

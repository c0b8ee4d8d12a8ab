#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qv {

// How much of a piece of outside text a message repeats.
inline constexpr std::size_t kEchoBytes = 64;

// Text from outside (a script or replay line, a settings key, a member name of a content file)
// made safe to repeat in a message on a terminal: control characters, bytes that are not UTF-8
// and C1 codes become \xNN, so no escape sequence reaches the terminal raw, and text longer than
// kEchoBytes is cut there with its length ("abc... (10485760 bytes)").
std::string echoText(std::string_view text);

// Outside text is read a line at a time, never more than a bound at once, so an endless or
// newline-free input (/dev/zero) cannot grow a line without end.
enum class LineRead { Line, End, TooLong, Failed };

// Reads up to the next '\n' (dropped, as is a '\r' before it) into `line`. TooLong when the line
// holds more than `maxBytes` bytes (`line` then holds the first maxBytes); Failed on a read
// error, which a directory given as a file also is.
LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes);

}  // namespace qv

#include "platform/core/outside_text.h"

#include <istream>

namespace qv {
namespace {

// The length of the UTF-8 sequence at the start of `text` when it is one well formed printable
// character of two bytes or more (C1 controls, U+0080 to U+009F, are not), else 0.
std::size_t printableSequence(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0                 ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return code >= 0xA0 ? length : 0;
}

}  // namespace

std::string echoText(std::string_view text) {
  const std::string_view shown = text.substr(0, kEchoBytes);
  std::string out;
  out.reserve(shown.size() + 24);
  for (std::size_t i = 0; i < shown.size();) {
    const auto byte = static_cast<unsigned char>(shown[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += shown[i++];
      continue;
    }
    if (const std::size_t length = byte >= 0x80 ? printableSequence(shown.substr(i)) : 0) {
      out.append(shown.substr(i, length));
      i += length;
      continue;
    }
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
    ++i;
  }
  if (shown.size() < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.resize(maxBytes + 1);
  in.getline(line.data(), static_cast<std::streamsize>(maxBytes + 1));
  const auto extracted = static_cast<std::size_t>(in.gcount());
  if (in.bad()) return LineRead::Failed;
  if (in.fail() && !in.eof()) {
    // maxBytes stored and the line goes on.
    line.resize(maxBytes);
    return LineRead::TooLong;
  }
  if (extracted == 0 && in.eof()) {
    line.clear();
    return LineRead::End;
  }
  // The '\n' counts as extracted but is not stored; at the end of the input there is none.
  line.resize(in.eof() ? extracted : extracted - 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return LineRead::Line;
}

}  // namespace qv

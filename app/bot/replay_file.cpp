/*
 * Writes and reads the text form of a replay: a header of setup values, then the frames, then an
 * end line with their count. The writers have to be called in that order on one stream.
 * readReplay() goes line by line, switching from header to frames to ended, while the parse
 * helpers turn words into checked values. A helper that meets a bad value throws Malformed, which
 * readReplay() catches and returns as an error with the label and line number.
 */
#include "bot/replay_file.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <string_view>
#include <type_traits>

#include "platform/core/float_text.h"

namespace qv {
namespace {

// The reader accepts this word and version only, and its error messages spell both out, so they
// have to change together.
constexpr std::string_view kMagic = "quorvane-replay";
constexpr int kVersion = 1;
// Frame times above this are not a frame of this game (the window clamps to 0.1 s).
constexpr float kMaxFrameTime_s = 1.0f;

std::string number(float value) {
  return formatFloat(value);
}

// Runs of blanks count as one separator. The results are views into the line, valid only until the
// caller changes it, and readReplay() uses their addresses to find where a path begins.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// One malformed field: reading stops with a message naming the line and the field.
struct Malformed {
  std::string message;
};

// Field numbers in messages count from 1 with the line's keyword as the first, so w[1] is field 2.
template <class T>
T parseField(std::string_view text, int field, std::string_view what) {
  T value{};
  bool read = false;
  if constexpr (std::is_floating_point_v<T>) {
    read = parseFloat(text, value);
  } else {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" would read as 12 without the
    // check that the whole word was consumed. A value too large for T is reported through ec.
    read = r.ec == std::errc() && r.ptr == text.data() + text.size();
  }
  if (!read) {
    throw Malformed{"field " + std::to_string(field) + " (" + std::string(what) + "): \"" +
                    std::string(text) + "\" is not " +
                    (std::is_floating_point_v<T> ? "a number" : "an integer")};
  }
  if constexpr (std::is_floating_point_v<T>) {
    // NaN has to be caught here: both comparisons in parseRange() are false for it, so it would
    // pass as within range.
    if (!std::isfinite(value)) {
      throw Malformed{"field " + std::to_string(field) + " (" + std::string(what) + "): \"" +
                      std::string(text) + "\" is not a finite number"};
    }
  }
  return value;
}

float parseRange(std::string_view text, int field, std::string_view what, float low, float high) {
  const float v = parseField<float>(text, field, what);
  if (v < low || v > high) {
    throw Malformed{"field " + std::to_string(field) + " (" + std::string(what) + "): " +
                    std::string(text) + " is outside " + number(low) + " to " + number(high)};
  }
  return v;
}

// Reads a state packed by buttonBits(): 3 is just pressed and still down, 4 just released, 6 a tap
// within one frame.
std::uint8_t parseBits(std::string_view text, int field, std::string_view what) {
  const int v = parseField<int>(text, field, what);
  // Going down holds the button, and coming up while held needs a press after it to hold
  // again: 2 and 5 are states no frame can reach.
  if (v < 0 || v > 7 || v == 2 || v == 5) {
    throw Malformed{"field " + std::to_string(field) + " (" + std::string(what) +
                    "): " + std::string(text) + " is not a button state (0, 1, 3, 4, 6 or 7)"};
  }
  return static_cast<std::uint8_t>(v);
}

// The count is exact, so a surplus word is refused as well as a missing one.
void need(const std::vector<std::string_view>& w, size_t count, std::string_view usage) {
  if (w.size() != count) throw Malformed{"expected \"" + std::string(usage) + "\""};
}

// Five fixed words are followed by groups of four, one group for each pointer. For "f 0.016 0 0
// 000 p0 10 20 3" the loop starts at word 5, reads slot 0 at (10, 20) as just pressed, and ends at
// 9, the word count.
RecordedFrame parseFrame(const std::vector<std::string_view>& w) {
  if (w.size() < 5) throw Malformed{"expected \"f DT JX JY KKK [pI X Y B]...\""};
  RecordedFrame f;
  f.dt_s = parseRange(w[1], 2, "frame time", 0.0f, kMaxFrameTime_s);
  f.joystick.x = parseRange(w[2], 3, "joystick x", -1.0f, 1.0f);
  f.joystick.y = parseRange(w[3], 4, "joystick y", -1.0f, 1.0f);
  if (w[4].size() != kRecordedKeyCount)
    throw Malformed{"field 5 (keys): \"" + std::string(w[4]) + "\" is not three key digits"};
  // Each key is a single digit: "030" says the second key went down in this frame and the others
  // were idle.
  for (size_t k = 0; k < kRecordedKeyCount; ++k)
    f.keys[k] = parseBits(w[4].substr(k, 1), 5, keyName(static_cast<Key>(k)));
  size_t i = 5;
  while (i < w.size()) {
    const int field = static_cast<int>(i) + 1;
    if (w[i].size() != 2 || w[i][0] != 'p')
      throw Malformed{"field " + std::to_string(field) + ": \"" + std::string(w[i]) +
                      "\" is not a pointer (p0 to p" + std::to_string(kMaxPointers - 1) + ")"};
    const int slot = w[i][1] - '0';
    // InputReplay indexes fixed arrays with the slot, so nothing outside them may get through.
    if (slot < 0 || slot >= static_cast<int>(kMaxPointers))
      throw Malformed{"field " + std::to_string(field) + ": no pointer " + std::string(w[i])};
    if (i + 3 >= w.size())
      throw Malformed{"field " + std::to_string(field) + ": pointer without X Y B"};
    RecordedPointer p;
    p.slot = static_cast<std::uint8_t>(slot);
    p.position_px.x = parseField<float>(w[i + 1], field + 1, "pointer x");
    p.position_px.y = parseField<float>(w[i + 2], field + 2, "pointer y");
    p.button = parseBits(w[i + 3], field + 3, "pointer button");
    // A slot listed twice is kept twice, and InputReplay then goes by the later entry.
    f.pointers.push_back(p);
    i += 4;
  }
  return f;
}

}  // namespace

// A button just pressed and still down gives 1 + 2 = 3. An idle one gives 0, which is how the
// recorder knows to drop a pointer.
std::uint8_t buttonBits(const ButtonState& state) {
  return static_cast<std::uint8_t>((state.held ? 1 : 0) | (state.pressed ? 2 : 0) |
                                   (state.released ? 4 : 0));
}

// The reader takes the lines between the first and "frames" in any order, but needs "start" among
// them. It splits them at blanks, so a key, global or scene name containing one would fail its
// word count.
void writeReplayHeader(std::ostream& out, const ReplaySetup& setup) {
  out << kMagic << ' ' << kVersion << '\n';
  out << "seed " << setup.seed << '\n';
  if (setup.level) out << "level " << *setup.level << '\n';
  if (setup.animal) out << "animal " << *setup.animal << '\n';
  out << "screen " << number(setup.screen_px.x) << ' ' << number(setup.screen_px.y) << '\n';
  for (const auto& [key, value] : setup.store) out << "store " << key << ' ' << value << '\n';
  for (const auto& [name, value] : setup.globals) out << "global " << name << ' ' << value << '\n';
  out << "start " << setup.startScene << '\n';
  out << "frames\n";
}

void writeReplayFrame(std::ostream& out, const RecordedFrame& frame) {
  // The size line comes ahead of its frame because the reader holds it for the next "f" line.
  if (frame.screen_px)
    out << "s " << number(frame.screen_px->x) << ' ' << number(frame.screen_px->y) << '\n';
  out << "f " << number(frame.dt_s) << ' ' << number(frame.joystick.x) << ' '
      << number(frame.joystick.y) << ' ';
  // States run from 0 to 7, so one character is enough and the keys need no separators.
  for (std::uint8_t k : frame.keys) out << static_cast<char>('0' + k);
  for (const RecordedPointer& p : frame.pointers) {
    out << " p" << static_cast<char>('0' + p.slot) << ' ' << number(p.position_px.x) << ' '
        << number(p.position_px.y) << ' ' << static_cast<char>('0' + p.button);
  }
  out << '\n';
  // Events follow the frame they belong to, with the path last so that it may contain blanks.
  for (const RecordedButton& b : frame.buttons) out << "b " << b.kind << ' ' << b.path << '\n';
}

// The count lets the reader notice lost frames, and the flush pushes everything out even if the
// stream stays open.
void writeReplayEnd(std::ostream& out, std::size_t frameCount) {
  out << "end " << frameCount << '\n';
  out.flush();
}

std::optional<Replay> readReplay(std::istream& in, const std::string& label, std::string& error) {
  Replay replay;
  std::string line;
  int number = 0;
  bool inFrames = false;
  bool ended = false;
  bool started = false;
  std::optional<glm::vec2> pendingScreen;
  try {
    while (std::getline(in, line)) {
      ++number;
      // Removes the carriage return of a Windows line ending, which would otherwise stick to the
      // last word or to a control's path.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto w = words(line);
      // Blank lines are skipped anywhere, even after "end", but still counted, so reported line
      // numbers match the file.
      if (w.empty()) continue;
      if (ended) throw Malformed{"nothing may follow \"end\""};
      if (number == 1 || !started) {
        if (w.size() != 2 || w[0] != kMagic)
          throw Malformed{"not a replay (expected \"quorvane-replay 1\")"};
        if (parseField<int>(w[1], 2, "version") != kVersion)
          throw Malformed{"version " + std::string(w[1]) + " is not one this game reads (1)"};
        started = true;
        continue;
      }
      const std::string_view kind = w[0];
      if (!inFrames) {
        ReplaySetup& s = replay.setup;
        if (kind == "seed") {
          need(w, 2, "seed N");
          s.seed = parseField<std::uint32_t>(w[1], 2, "seed");
        } else if (kind == "level") {
          need(w, 2, "level N");
          s.level = parseField<int>(w[1], 2, "level");
        } else if (kind == "animal") {
          need(w, 2, "animal N");
          s.animal = parseField<int>(w[1], 2, "animal");
        } else if (kind == "screen") {
          need(w, 3, "screen W H");
          s.screen_px = {parseRange(w[1], 2, "screen width", 1.0f, 16384.0f),
                         parseRange(w[2], 3, "screen height", 1.0f, 16384.0f)};
        } else if (kind == "store") {
          need(w, 3, "store KEY N");
          // Repeated keys are all kept in file order; applySetup() writes them in that order, so
          // the last one holds.
          s.store.emplace_back(std::string(w[1]), parseField<int32_t>(w[2], 3, "value"));
        } else if (kind == "global") {
          need(w, 3, "global Class.field N");
          s.globals.emplace_back(std::string(w[1]), parseField<int32_t>(w[2], 3, "value"));
        } else if (kind == "start") {
          need(w, 2, "start SCENE");
          s.startScene = std::string(w[1]);
        } else if (kind == "frames") {
          need(w, 1, "frames");
          if (s.startScene.empty()) throw Malformed{"no \"start SCENE\" before the frames"};
          inFrames = true;
        } else {
          throw Malformed{"unknown header line \"" + std::string(kind) + "\""};
        }
        continue;
      }
      if (kind == "f") {
        replay.frames.push_back(parseFrame(w));
        // A size belongs to the next frame alone, hence the reset; frames without one carry no
        // change.
        replay.frames.back().screen_px = pendingScreen;
        pendingScreen.reset();
      } else if (kind == "b") {
        if (replay.frames.empty()) throw Malformed{"a control event before the first frame"};
        if (w.size() < 3 || w[1].size() != 1 ||
            std::string_view("PRC").find(w[1][0]) == std::string_view::npos) {
          throw Malformed{"expected \"b P|R|C PATH\""};
        }
        // The path is the rest of the line: object names may hold blanks.
        const size_t at = static_cast<size_t>(w[2].data() - line.data());
        // In "b C Menu/Play Again" w[2] begins at offset 4, so the path is "Menu/Play Again" with
        // its blank.
        replay.frames.back().buttons.push_back({w[1][0], line.substr(at)});
      } else if (kind == "s") {
        need(w, 3, "s W H");
        pendingScreen = glm::vec2(parseRange(w[1], 2, "screen width", 1.0f, 16384.0f),
                                  parseRange(w[2], 3, "screen height", 1.0f, 16384.0f));
      } else if (kind == "end") {
        need(w, 2, "end N");
        const auto count = parseField<std::size_t>(w[1], 2, "frame count");
        // Catches frames missing from the middle of a file, which a check for the end line alone
        // would let through.
        if (count != replay.frames.size()) {
          throw Malformed{"says " + std::to_string(count) + " frames, holds " +
                          std::to_string(replay.frames.size())};
        }
        ended = true;
      } else {
        throw Malformed{"unknown frame line \"" + std::string(kind) + "\""};
      }
    }
    // Also reached when the file holds nothing but blank lines.
    if (!started) throw Malformed{"empty file"};
    if (!ended) throw Malformed{"cut short: no \"end N\" line"};
  } catch (const Malformed& m) {
    // The partly read replay is discarded. The number is that of the last line read, so a file
    // without lines reports 0.
    error = label + ":" + std::to_string(number) + ": " + m.message;
    return std::nullopt;
  }
  return replay;
}

}  // namespace qv

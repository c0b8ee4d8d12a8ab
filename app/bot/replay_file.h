#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/input/keys.h"

namespace qv {

// A recorded run: how the game was set up when recording began, then every frame's time and
// the input that entered it. Text, one line per frame, so a bug report can carry it and a person
// can read it:
//
//   quorvane-replay 1
//   seed 7                      the bot's seed (0 for a person's run)
//   level 3                     optional: the bot's level and animal, for its result line
//   animal 1
//   screen 1920 1080            the screen the controls were laid out for
//   store TotalScore 600        progress keys as they stood (one line each)
//   global InAppurchase.count 1 game-wide integers as they stood (one line each)
//   start LevelSelection        the scene the run starts in
//   frames
//   f DT JX JY KKK [pI X Y B]...  one frame: its unscaled time, joystick axes, the three keys
//                               (back, T, Jump) and each pointer that is held or changed
//   b C PATH                    a control pressed (P), released (R) or clicked (C) directly,
//                               in the frame above
//   s W H                       the screen changed size from the frame above on
//   end N                       N frames: a file cut short is refused
//
// A key or pointer button is a digit: 1 held, 2 went down this frame, 4 came up this frame.
// Numbers are written so that they read back as the same 32-bit float.
struct ReplaySetup {
  std::uint32_t seed = 0;
  std::optional<int> level;
  std::optional<int> animal;
  glm::vec2 screen_px{1920.0f, 1080.0f};
  std::vector<std::pair<std::string, int32_t>> store;
  std::vector<std::pair<std::string, int32_t>> globals;
  std::string startScene;
};

struct RecordedPointer {
  std::uint8_t slot = 0;
  glm::vec2 position_px{0.0f};
  std::uint8_t button = 0;
};

struct RecordedButton {
  char kind = 'C';  // 'P' press, 'R' release, 'C' click
  std::string path;
};

struct RecordedFrame {
  float dt_s = 0.0f;
  glm::vec2 joystick{0.0f};
  std::array<std::uint8_t, kRecordedKeyCount> keys{};
  std::vector<RecordedPointer> pointers;
  std::vector<RecordedButton> buttons;
  std::optional<glm::vec2> screen_px;  // set when the screen changed size before this frame
};

struct Replay {
  ReplaySetup setup;
  std::vector<RecordedFrame> frames;
};

// The digit of a key or pointer button.
std::uint8_t buttonBits(const ButtonState& state);

void writeReplayHeader(std::ostream& out, const ReplaySetup& setup);
void writeReplayFrame(std::ostream& out, const RecordedFrame& frame);
void writeReplayEnd(std::ostream& out, std::size_t frameCount);

// Reads a whole file; on a malformed one, `error` names the line and the field:
// "run.qvr:12: field 3 (joystick x): \"abc\" is not a number".
std::optional<Replay> readReplay(std::istream& in, const std::string& label, std::string& error);

}  // namespace qv

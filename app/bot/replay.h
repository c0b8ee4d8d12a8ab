#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bot/replay_file.h"
#include "input/input_tap.h"

namespace qv {

class Game;

// The setup a replay needs from the game as it stands: the progress keys, the game-wide
// integers a run depends on and the screen size.
ReplaySetup captureSetup(Game& game, std::string startScene);
// Puts the game back in that state before its first scene starts.
void applySetup(Game& game, const ReplaySetup& setup);

// Writes every frame's input as it enters the game (after the window's events and any bot), so a
// person's run in the window records as well as the bot's.
class InputRecorder final : public InputTap {
 public:
  InputRecorder(std::ostream& out, const ReplaySetup& setup);

  void frameInput(FrameInput& frame) override;
  // Closes the file with its frame count; a file without it is refused as cut short.
  void finish();
  std::size_t frames() const { return frames_; }

 private:
  std::ostream& out_;
  RecordedFrame frame_;
  glm::vec2 screen_px_;
  std::size_t frames_ = 0;
  bool finished_ = false;
};

// Feeds a recorded run back frame by frame in place of any other input. A frame whose input
// cannot be reproduced (a control the scene does not hold, a pointer state the last frame cannot
// reach) stops the replay with a message naming the frame.
class InputReplay final : public InputTap {
 public:
  explicit InputReplay(const Replay& replay) : replay_(replay) {}

  void frameInput(FrameInput& frame) override;
  std::size_t next() const { return next_; }
  const std::string& error() const { return error_; }

 private:
  void diverged(std::string what);

  const Replay& replay_;
  std::size_t next_ = 0;
  std::string error_;
};

// Records a whole session of a game that has not started yet, from its first scene, into a file
// until the recording goes: a person's run in the window, or a console script's joystick and
// keys. (The console's own `press`, `click` and `call` reach controls and handlers directly, past
// the input step, and are not in it.)
class SessionRecording {
 public:
  SessionRecording(Game& game, const std::filesystem::path& file);
  ~SessionRecording();
  SessionRecording(const SessionRecording&) = delete;
  SessionRecording& operator=(const SessionRecording&) = delete;

  bool ok() const { return recorder_ != nullptr; }

 private:
  Game& game_;
  std::ofstream file_;
  std::unique_ptr<InputRecorder> recorder_;
};

}  // namespace qv

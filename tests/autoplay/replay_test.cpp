#include "bot/replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "bot/autoplay_run.h"
#include "bot/replay_file.h"
#include "bot/state_hash.h"
#include "platform/core/globals.h"
#include "platform/store/progress_store.h"
#include "run/console.h"
#include "run/game.h"
#include "support/source_tree.h"

namespace qv {
namespace {

using test::sourceAssets;

struct Printed {
  int status = 1;
  std::string text;
};

Printed record(const std::filesystem::path& file) {
  // Both runs share one process, so values an earlier game left in the globals would start this
  // one from another state.
  globals().resetAll();
  RunFolder folder;
  Game game({true, folder.path(), sourceAssets()});
  std::ostringstream out;
  // The busiest level: predators, prey and civilians all move through the run.
  AutoplayOptions options{9, 2, 5};
  options.record = file;
  const int status = runAutoplay(game, options, out);
  return {status, out.str()};
}

// Gives status 2 with the reader's message when the text is refused, before a game is built;
// otherwise the status and output of runReplay(). The tests rely on this to tell a refused file
// from a replay that stopped.
Printed replay(const std::string& text) {
  globals().resetAll();
  std::istringstream in(text);
  std::string error;
  const auto recorded = readReplay(in, "run.qvr", error);
  if (!recorded) return {2, error};
  RunFolder folder;
  Game game({true, folder.path(), sourceAssets()});
  std::ostringstream out;
  const int status = runReplay(game, *recorded, out);
  return {status, out.str()};
}

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Returns "" when no hash was printed, so two texts without one would compare equal; check that a
// hash is there before relying on equality.
std::string hashOf(const std::string& printed) {
  std::smatch m;
  return std::regex_search(printed, m, std::regex("state hash ([0-9a-f]{16})")) ? m[1].str() : "";
}

class Replays : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = folder_.path() / "run.qvr";
    recorded_ = record(file_);
    ASSERT_EQ(recorded_.status, 0) << recorded_.text;
    text_ = slurp(file_);
  }

  RunFolder folder_;
  std::filesystem::path file_;
  Printed recorded_;
  std::string text_;
};

TEST_F(Replays, ABotRunPlaysBackToTheSameStateAndResult) {
  const Printed played = replay(text_);
  ASSERT_EQ(played.status, 0) << played.text;
  EXPECT_FALSE(hashOf(recorded_.text).empty()) << recorded_.text;
  // The result line and the hash, bit for bit.
  EXPECT_EQ(played.text, recorded_.text);
}

TEST_F(Replays, OneChangedInputEndsElsewhere) {
  // The first frame that steers sideways: turn its joystick a little.
  std::smatch m;
  // The group takes a decimal fraction or plus or minus one, so frames with a plain 0 for joystick
  // x are passed over: in "f 0.0166 -0.5 0 000" it holds "-0.5".
  ASSERT_TRUE(std::regex_search(text_, m, std::regex("\nf [^ ]+ (-?0\\.[0-9]+|-?1) ")));
  std::string changed = text_;
  // m holds iterators into text_, so the edit goes to the copy; the offset is the same in both.
  changed.replace(static_cast<size_t>(m.position(1)), m[1].length(), "0.25");
  const Printed played = replay(changed);
  ASSERT_EQ(played.status, 0) << played.text;
  EXPECT_NE(hashOf(played.text), hashOf(recorded_.text));
}

TEST_F(Replays, AMalformedFileIsRefusedNamingLineAndField) {
  const size_t firstFrame = text_.find("\nf ") + 1;
  const size_t firstFrameEnd = text_.find('\n', firstFrame);
  // Puts `frame` in place of the first frame line and keeps that line's newline, so the line
  // number in `at` holds.
  const auto withFrame = [&](const std::string& frame) {
    return text_.substr(0, firstFrame) + frame + text_.substr(firstFrameEnd);
  };
  // The frames line is line 9 of a recording without store keys; its first frame line 10.
  const int frameLine =
      static_cast<int>(std::count(text_.begin(), text_.begin() + firstFrame, '\n')) + 1;
  const std::string at = "run.qvr:" + std::to_string(frameLine) + ": ";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "run.qvr:0: empty file"},
      {"quorvane-replay 2\n", "run.qvr:1: version 2 is not one this game reads (1)"},
      {"a saved game\n", "run.qvr:1: not a replay"},
      {text_.substr(0, text_.rfind("end ")), "cut short: no \"end N\" line"},
      {withFrame("f 0.0166 abc 0 000"), at + "field 3 (joystick x): \"abc\" is not a number"},
      {withFrame("f 0.0166 0 7 000"), at + "field 4 (joystick y): 7 is outside -1 to 1"},
      {withFrame("f 0.0166 0 0 020"), at + "field 5 (T): 2 is not a button state"},
      {withFrame("f 0.0166 0 0 000 p9 1 1 1"), at + "field 6: no pointer p9"},
      {withFrame("f 0.0166 0 0 000 p1 1 1"), at + "field 6: pointer without X Y B"},
      {withFrame("f -1 0 0 000"), at + "field 2 (frame time): -1 is outside 0 to 1"},
      {withFrame("g 1"), at + "unknown frame line \"g\""},
      {text_ + "f 0.0166 0 0 000\n", "nothing may follow \"end\""},
  };
  for (const auto& c : cases) {
    const Printed played = replay(c.text);
    EXPECT_EQ(played.status, 2) << c.message;
    // Searches the message instead of comparing it whole, so a case may leave out the file and
    // line, as the cut-short one does.
    EXPECT_NE(played.text.find(c.message), std::string::npos)
        << "wanted: " << c.message << "\n   got: " << played.text;
  }
}

TEST_F(Replays, AFrameTheRecordingCannotReachStopsTheReplay) {
  // A control the scene does not hold.
  const size_t firstFrameEnd = text_.find('\n', text_.find("\nf ") + 1);
  std::string changed = text_;
  changed.insert(firstFrameEnd + 1, "b C Canvas/NoSuchButton\n");
  const Printed played = replay(changed);
  // Status 1, not 2: the added line is well formed and the reader takes it; that the control is
  // missing shows only against the scene.
  EXPECT_EQ(played.status, 1);
  EXPECT_EQ(played.text, "");
}

// A person's session recorded from the splash the way the window records it, with the keyboard
// alone and with the mouse alone: the action keys (J holding attack) and the mouse's right button
// reach the recording as the controls they press, and the mouse's drag as its pointer, so the
// replay wins the level too and ends where the session ended.
class SessionReplays : public ::testing::TestWithParam<const char*> {};

TEST_P(SessionReplays, PlaysBackToTheSameState) {
  const std::string name = GetParam();
  globals().resetAll();
  RunFolder folder;
  const std::filesystem::path file = folder.path() / "session.qvr";
  std::string sessionHash;
  {
    RunFolder data;
    Game game({true, data.path(), sourceAssets()});
    SessionRecording recording(game, file);
    ASSERT_TRUE(recording.ok());
    std::ifstream script(sourceAssets().parent_path() / "tests/scripts" / (name + ".qvs"));
    std::ostringstream out;
    ASSERT_EQ(Console(game, out).run(script, name + ".qvs"), 0) << out.str();
    sessionHash = hashText(
        stateHash(*game.runtime().scene(), *game.services().store, game.runtime().clock().time_s));
  }
  const std::string text = slurp(file);
  EXPECT_NE(text.find("b P Canvas/ActionControls/Attack"), std::string::npos);
  const Printed played = replay(text);
  ASSERT_EQ(played.status, 0) << played.text;
  EXPECT_EQ(hashOf(played.text), sessionHash);
}

INSTANTIATE_TEST_SUITE_P(Walkthroughs, SessionReplays,
                         ::testing::Values("keyboard_walkthrough", "mouse_walkthrough"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace qv

/*
 * Records the input entering a game and plays it back frame by frame. captureSetup() takes the
 * starting state and applySetup() restores it, so the recorded input meets the same stored keys,
 * globals and screen size. InputRecorder and InputReplay are both input taps: one copies each
 * frame's input out, the other replaces it from the recording. SessionRecording ties a recorder to
 * a file and a game for as long as it lives.
 */
#include "bot/replay.h"

#include <ostream>
#include <string_view>

#include "base/vocabulary.h"
#include "platform/core/globals.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/input/input_state.h"
#include "platform/store/progress_store.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "run/game.h"

namespace qv {
namespace {

// A recording carries these keys and no others, so a new stored value that affects a run has to be
// listed here to be replayed.
constexpr std::string_view kStoreKeys[] = {keys::kLevel, keys::kSavedLevel, keys::kTotalScore,
                                           keys::kCar2,  keys::kCar3,       keys::kCar4,
                                           keys::kEating};
// The game-wide integers that outlive scenes and steer what a scene does.
constexpr std::string_view kGlobals[] = {"InAppurchase.count", "GameManager.skip"};

// Turns the live button state into the recorded one with the events a person's input would
// have made; false when the recorded state cannot follow from the live one.
template <class Press, class Release>
bool reach(const ButtonState& live, std::uint8_t bits, Press press, Release release) {
  // The bits are those of buttonBits(): 1 held, 2 pressed, 4 released. With both edges in one
  // frame the final state tells their order: 6 is down then up and must start from up, 7 is up
  // then down and must start from down.
  const bool held = bits & 1, pressed = bits & 2, released = bits & 4;
  if (pressed && released && !held) {
    if (live.held) return false;
    press();
    release();
  } else if (pressed && released) {
    if (!live.held) return false;
    release();
    press();
  } else if (pressed) {
    if (live.held) return false;
    press();
  } else if (released) {
    if (!live.held) return false;
    release();
  } else if (live.held != held) {
    // Without an edge the live state must already agree, since no event could account for the
    // difference.
    return false;
  }
  return true;
}

}  // namespace

ReplaySetup captureSetup(Game& game, std::string startScene) {
  ReplaySetup setup;
  const ProgressStore& store = *game.services().store;
  for (std::string_view key : kStoreKeys) {
    // An absent key is left out rather than saved as zero, so it is absent again after
    // applySetup().
    if (store.hasKey(key)) setup.store.emplace_back(std::string(key), store.getInt(key));
  }
  for (std::string_view name : kGlobals) {
    if (const int32_t* value = globals().find(name))
      setup.globals.emplace_back(std::string(name), *value);
  }
  setup.screen_px = game.services().ui->screenSize();
  setup.startScene = std::move(startScene);
  return setup;
}

void applySetup(Game& game, const ReplaySetup& setup) {
  ProgressStore& store = *game.services().store;
  // Only ever a store of the replay's own: nothing a player keeps is touched.
  store.deleteAll();
  for (const auto& [key, value] : setup.store) store.setInt(key, value);
  // Zeroing every listed global first keeps a value from an earlier run from surviving where the
  // recording has no entry for it.
  for (std::string_view name : kGlobals) {
    if (int32_t* value = globals().find(name)) *value = 0;
  }
  for (const auto& [name, value] : setup.globals) {
    if (int32_t* g = globals().find(name)) *g = value;
  }
  game.services().ui->setScreenSize(setup.screen_px);
}

InputRecorder::InputRecorder(std::ostream& out, const ReplaySetup& setup)
    : out_(out), screen_px_(setup.screen_px) {
  writeReplayHeader(out_, setup);
}

void InputRecorder::frameInput(FrameInput& frame) {
  if (finished_) return;
  const InputState& input = frame.input;
  frame_.dt_s = frame.runtime.frameTime_s();
  frame_.joystick = input.joystick();
  for (std::size_t k = 0; k < kRecordedKeyCount; ++k)
    frame_.keys[k] = buttonBits(input.key(Key(k)));
  frame_.pointers.clear();
  for (std::size_t i = 0; i < kMaxPointers; ++i) {
    const PointerState& p = input.pointer(i);
    // A pointer with no bits set is left out of the frame; InputReplay reads its absence as state
    // 0 and does not move it.
    if (const std::uint8_t bits = buttonBits(p.button))
      frame_.pointers.push_back({static_cast<std::uint8_t>(i), p.position_px, bits});
  }
  frame_.buttons.clear();
  for (std::size_t i = 0; i < frame.buttonCount; ++i) {
    const Button* button = frame.buttons[i].button.get();
    if (!button) continue;
    const ButtonEvent::Kind kind = frame.buttons[i].kind;
    frame_.buttons.push_back({kind == ButtonEvent::Kind::Press     ? 'P'
                              : kind == ButtonEvent::Kind::Release ? 'R'
                                                                   : 'C',
                              button->object().path()});
  }
  const glm::vec2 screen = frame.ui.screenSize();
  frame_.screen_px.reset();
  // The size is recorded only when it differs from the last one written, which at first is the
  // header's; the chained assignment also updates that reference value.
  if (screen != screen_px_) frame_.screen_px = screen_px_ = screen;
  writeReplayFrame(out_, frame_);
  ++frames_;
}

// The flag makes a second call harmless to the file: the end line is written once, and frames
// arriving later are ignored.
void InputRecorder::finish() {
  if (finished_) return;
  finished_ = true;
  writeReplayEnd(out_, frames_);
}

SessionRecording::SessionRecording(Game& game, const std::filesystem::path& file)
    : game_(game), file_(file) {
  if (!file_) return;
  // The header is written while the recorder is built, before the tap is added, so no frame can
  // come ahead of it.
  recorder_ = std::make_unique<InputRecorder>(file_, captureSetup(game, Game::firstScene()));
  game_.addInputTap(*recorder_);
}

SessionRecording::~SessionRecording() {
  if (!recorder_) return;
  // The end line goes out while file_ is still open. recorder_ is declared after file_ and so
  // destroyed before it, which keeps its stream reference valid throughout.
  recorder_->finish();
  game_.removeInputTap(*recorder_);
}

// Keeps the first divergence only, as later ones may merely follow from it; a non-empty error_
// also stops further playback.
void InputReplay::diverged(std::string what) {
  if (error_.empty())
    error_ = "replay frame " + std::to_string(next_) + " (line of its \"f\"): " + what;
}

void InputReplay::frameInput(FrameInput& frame) {
  // Whatever else arrived (a bot, a window) gives way to the recording.
  frame.clearButtons();
  // Once the recording is used up or has diverged, live keys, pointers and joystick are left as
  // they are, though buttons stay cleared.
  if (next_ >= replay_.frames.size() || !error_.empty()) return;
  const RecordedFrame& f = replay_.frames[next_];
  InputState& input = frame.input;
  if (f.screen_px) frame.ui.setScreenSize(*f.screen_px);
  input.setJoystick(f.joystick);
  for (std::size_t k = 0; k < kRecordedKeyCount; ++k) {
    const Key key = Key(k);
    if (!reach(
            input.key(key), f.keys[k], [&] { input.keyDown(key); }, [&] { input.keyUp(key); }))
      diverged("key " + std::string(keyName(key)) + " cannot reach its recorded state");
  }
  // Slots the frame does not list keep state 0, which reach() accepts only when the live pointer
  // is up with it.
  std::array<std::uint8_t, kMaxPointers> bits{};
  std::array<glm::vec2, kMaxPointers> at{};
  for (const RecordedPointer& p : f.pointers) {
    bits[p.slot] = p.button;
    at[p.slot] = p.position_px;
  }
  for (std::size_t i = 0; i < kMaxPointers; ++i) {
    const PointerState& live = input.pointer(i);
    const glm::vec2 position = bits[i] ? at[i] : live.position_px;
    if (bits[i]) input.pointerMove(i, position);
    if (!reach(
            live.button, bits[i], [&] { input.pointerDown(i, position); },
            [&] { input.pointerUp(i, position); }))
      diverged("pointer " + std::to_string(i) + " cannot reach its recorded state");
  }
  Scene* scene = frame.runtime.scene();
  for (const RecordedButton& b : f.buttons) {
    SceneObject* object = scene ? scene->findObject(b.path) : nullptr;
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button) {
      diverged("no control at \"" + b.path + "\"");
      continue;
    }
    frame.add(*button, b.kind == 'P'   ? ButtonEvent::Kind::Press
                       : b.kind == 'R' ? ButtonEvent::Kind::Release
                                       : ButtonEvent::Kind::Click);
  }
  // Advances even when this frame diverged; the check at the top then keeps the next one from
  // being played.
  ++next_;
}

}  // namespace qv

/*
 * Turns key edges into focus moves and button events, once per frame. sceneLoaded picks the lead
 * button; frameInput then refreshes the focus, applies the movement keys and only afterwards
 * presses or releases, so a press lands on the button the focus has just reached. held_ joins a
 * press to its release in a later frame.
 */
#include "input/keyboard_controls.h"

#include "input/gamepad_controls.h"
#include "platform/core/scene.h"
#include "platform/input/input_state.h"
#include "platform/ui/widgets.h"

namespace qv {
namespace {

struct Arrow {
  Key key;
  FocusDirection direction;
};

constexpr Arrow kArrows[] = {{Key::Up, FocusDirection::Up},
                             {Key::Down, FocusDirection::Down},
                             {Key::Left, FocusDirection::Left},
                             {Key::Right, FocusDirection::Right}};

// Searches depth first, a parent before its children, so the first match in scene order wins; null
// when the subtree has none.
Button* leadIn(const SceneObject& object) {
  if (Button* button = object.getComponent<Button>(); button && button->lead) return button;
  for (const SceneObject* child : object.children()) {
    if (Button* lead = leadIn(*child)) return lead;
  }
  return nullptr;
}

}  // namespace

void KeyboardControls::sceneLoaded(const Scene& scene) {
  lead_ = Ref<Button>();
  for (const SceneObject* root : scene.roots()) {
    if (Button* lead = leadIn(*root)) {
      lead_ = Ref<Button>(lead);
      return;
    }
  }
}

void KeyboardControls::sceneUnloading() {
  focus_.forget();
  lead_ = Ref<Button>();
  held_ = Ref<Button>();
}

void KeyboardControls::cancel() {
  if (Button* held = held_.get()) held->pointerUp(false);
  held_ = Ref<Button>();
}

void KeyboardControls::frameInput(FrameInput& frame) {
  const InputState& in = frame.input;
  const bool play = actions_.steering();
  const Button* lead = play ? nullptr : lead_.get();
  const bool leadReady = lead && lead->interactable && lead->isActiveAndEnabled();
  focus_.refresh(frame.ui, play ? actions_.onScreenAttack() : (leadReady ? lead : nullptr), !play,
                 lead && !leadReady);
  // Done before the keys are read, so a key used in the same frame as a pointer still ends with
  // the ring showing.
  for (std::size_t p = 0; p < kMaxPointers; ++p) {
    if (in.pointer(p).button.pressed) shown_ = false;
  }
  bool used = false;
  if (in.pressed(Key::Tab)) {
    focus_.step(in.held(Key::Shift));
    used = true;
  }
  if (!play) {
    for (const Arrow& arrow : kArrows) {
      if (!in.pressed(arrow.key)) continue;
      focus_.move(arrow.direction);
      used = true;
    }
  }
  // A press rides on the key's down edge, so the key's repeat never presses again.
  const bool pressKey = in.pressed(Key::Enter) || (!play && in.pressed(Key::Jump));
  const bool holdKey = in.held(Key::Enter) || (!play && in.held(Key::Jump));
  Button* focused = focus_.focused();
  // The focus may move while the key is down: the old button is let go without a click, and the
  // new one needs a down edge of its own.
  if (Button* held = held_.get(); held && held != focused) cancel();
  // held_ is set only when the frame took the event, so a refused press leaves no release to send.
  if (pressKey && !held_ && focused && frame.add(*focused, ButtonEvent::Kind::Press)) {
    held_ = Ref<Button>(focused);
  }
  // A press with nothing to press yet still shows the ring as soon as the focus lands.
  if (pressKey) used = true;
  if (!holdKey) {
    if (Button* held = held_.get()) frame.add(*held, ButtonEvent::Kind::Release);
    held_ = Ref<Button>();
  }
  if (used) shown_ = true;
}

}  // namespace qv

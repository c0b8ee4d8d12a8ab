/*
 * Turns pad and key input into button events during play, and into mouse pointer movement and taps
 * elsewhere. sceneLoaded gathers the sticks and action buttons as handles; steering then decides
 * which half works, since frameInput acts only while a stick is active and apply only while none
 * is. The handle in each Bound remembers the pressed control between frames, so that the same one
 * is released later.
 */
#include "input/gamepad_controls.h"

#include <algorithm>
#include <glm/common.hpp>
#include <string_view>

#include "platform/core/event_list.h"
#include "platform/core/field_table.h"
#include "platform/core/scene.h"
#include "platform/input/input_state.h"
#include "platform/ui/fixed_joystick.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace qv {
namespace {

// Which pad button drives which action, and the handlers that tell that action's buttons in a
// scene (a press or a click bound to one of them).
// An action with one key names it twice.
struct ActionBinding {
  PadButton pad;
  std::array<Key, 2> keys;
  std::array<std::string_view, 2> handlers;
};

// Rows stand in the order of the Action enum, because the row index also picks the entry in
// bound_: Eat is 3, the right shoulder's row. A new action needs its row at the same position and
// a larger kActionCount.
constexpr ActionBinding kActions[] = {
    {PadButton::A, {Key::Attack, Key::RightButton}, {"Start_Attack", ""}},
    {PadButton::X, {Key::Walk, Key::Walk}, {"Start_Walk", "Start_SwimWalk"}},
    {PadButton::Y, {Key::Creep, Key::Creep}, {"Start_Creeping", ""}},
    {PadButton::RightShoulder, {Key::Eat, Key::Eat}, {"Start_Eating", ""}},
    {PadButton::Start, {Key::Pause, Key::Pause}, {"PauseManu", ""}},
};

// A full stick push crosses the screen's height in about a second.
constexpr float kPointerSpeed_screensPerS = 0.9f;

// True when at least one binding's handler name matches exactly; bindings without a handler are
// skipped.
bool boundTo(const EventList& events, const std::array<std::string_view, 2>& handlers) {
  return std::any_of(events.bindings().begin(), events.bindings().end(), [&](const auto& b) {
    return b.handler && std::find(handlers.begin(), handlers.end(),
                                  std::string_view(b.handler->name())) != handlers.end();
  });
}

template <class F>
void forEachObject(const SceneObject& object, F& visit) {
  // Parents come before their children, which gives the button lists the scene order that onScreen
  // relies on.
  visit(object);
  for (const SceneObject* child : object.children()) forEachObject(*child, visit);
}

}  // namespace

void GamepadControls::sceneLoaded(Scene& scene) {
  sceneUnloading();
  auto visit = [this](const SceneObject& object) {
    if (FixedJoystick* stick = object.getComponent<FixedJoystick>()) {
      sticks_.push_back(Ref<FixedJoystick>(stick));
    }
    Button* button = object.getComponent<Button>();
    if (!button) return;
    for (std::size_t a = 0; a < kActionCount; ++a) {
      // A button bound on both press and click is listed once for an action, but it may serve
      // several actions.
      if (boundTo(button->onPress, kActions[a].handlers) ||
          boundTo(button->onClick, kActions[a].handlers)) {
        bound_[a].buttons.push_back(Ref<Button>(button));
      }
    }
  };
  for (const SceneObject* root : scene.roots()) forEachObject(*root, visit);
}

void GamepadControls::sceneUnloading() {
  // Forgets held buttons without releasing them; cancel is the call that releases.
  for (Bound& b : bound_) b = Bound{};
  sticks_.clear();
}

Button* GamepadControls::onScreen(Action action) const {
  for (const Ref<Button>& ref : bound_[static_cast<std::size_t>(action)].buttons) {
    Button* button = ref.get();
    // Skips buttons that are gone, disabled or hidden, so an action such as Walk with two possible
    // handlers gets whichever control is usable now.
    if (button && button->interactable && button->isActiveAndEnabled()) return button;
  }
  return nullptr;
}

void GamepadControls::cancel() {
  for (Bound& b : bound_) {
    // Calls the button directly instead of adding a frame event. The handle is cleared next, so a
    // second cancel does nothing.
    if (Button* held = b.held.get()) held->pointerUp(false);
    b.held = Ref<Button>();
  }
}

bool GamepadControls::steering() const {
  return std::any_of(sticks_.begin(), sticks_.end(), [](const auto& ref) {
    const FixedJoystick* stick = ref.get();
    return stick && stick->isActiveAndEnabled();
  });
}

void GamepadControls::frameInput(FrameInput& frame) {
  if (frame.input.blocked()) return;
  if (!steering()) {
    cancel();
    return;
  }
  // With no pad set, an idle one stands in and the keys work alone.
  static const GamepadState kNoPad;
  const GamepadState& pad = pad_ ? *pad_ : kNoPad;
  for (std::size_t a = 0; a < kActionCount; ++a) {
    const ButtonState& b = pad.button(kActions[a].pad);
    bool keyPressed = false;
    bool keyHeld = false;
    for (const Key key : kActions[a].keys) {
      keyPressed = keyPressed || frame.input.pressed(key);
      keyHeld = keyHeld || frame.input.held(key);
    }
    Bound& bound = bound_[a];
    // Pad and keys share one hold: if a key holds the control and the pad button goes down too, no
    // second press is sent, and the control stays down until both are up.
    if ((b.pressed || keyPressed) && !bound.held) {
      Button* button = onScreen(static_cast<Action>(a));
      // The control is marked held only if the press was accepted; otherwise a release would
      // follow a press that never happened.
      if (button && frame.add(*button, ButtonEvent::Kind::Press)) bound.held = Ref<Button>(button);
    }
    // Tested after the press, so an input that went down and up within one frame adds both events
    // in that order.
    if (!b.held && !keyHeld) {
      if (Button* held = bound.held.get()) frame.add(*held, ButtonEvent::Kind::Release);
      bound.held = Ref<Button>();
    }
  }
}

std::optional<glm::vec2> GamepadControls::apply(const GamepadState& pad, UiSystem& ui,
                                                InputState& raw, float dt_s) {
  if (pad.connected == 0 || steering()) return std::nullopt;
  // The pad shares the mouse's pointer: it goes on from wherever the mouse left it, from the
  // screen's middle the first time.
  const glm::vec2 screen = ui.screenSize();
  glm::vec2 at = placed_ ? raw.pointer(kMousePointer).position_px : 0.5f * screen;
  // The first call counts as a move even with the stick at rest, which puts the pointer in the
  // middle of the screen.
  bool moved = !placed_;
  placed_ = true;
  if (pad.stick != glm::vec2(0.0f)) {
    // The stick's y is up; window pixels count down.
    const glm::vec2 step =
        glm::vec2(pad.stick.x, -pad.stick.y) * kPointerSpeed_screensPerS * screen.y * dt_s;
    // Both axes scale with the screen height, so speed is the same in each direction: on a 1080
    // pixel high screen a full push for 1/60 s moves 0.9 * 1080 / 60 = 16.2 pixels. The clamp
    // keeps the pointer on the screen.
    at = glm::clamp(at + step, glm::vec2(0.0f), screen);
    moved = true;
  }
  // The move goes in before the tap, so a press in the same frame lands at the new position.
  if (moved) raw.pointerMove(kMousePointer, at);
  const ButtonState& tap = pad.button(PadButton::A);
  if (tap.pressed) raw.pointerDown(kMousePointer, at);
  if (tap.released) raw.pointerUp(kMousePointer, at);
  return moved ? std::optional<glm::vec2>(at) : std::nullopt;
}

}  // namespace qv

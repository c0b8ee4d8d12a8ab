/*
 * Turns a scene's canvases into a flat list of placed widgets and feeds pointer input to the
 * buttons and sticks in it. pointerEvents lays the scene out first, so its hit tests read this
 * frame's rectangles, then handles the pointer slots in turn. A slot's capture remembers the
 * control it went down on, so a later drag or release reaches that control wherever the pointer
 * has moved. The marker list stands apart from layout: markers join and leave it themselves.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fixed_joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace qv {
namespace {

// Sized for a busy HUD so the first frames do not grow the lists either.
constexpr size_t kExpectedWidgets = 256;
constexpr size_t kExpectedCanvases = 8;
constexpr size_t kExpectedMarkers = 128;

// A button decides for its whole element: a greyed one lets the pointer through even if a joystick
// sits on the same object.
bool takesPointer(const UiElement& e) {
  if (e.button) return e.button->interactable && e.button->isActiveAndEnabled();
  if (e.joystick) return e.joystick->isActiveAndEnabled();
  return false;
}

}  // namespace

UiSystem::UiSystem() {
  canvases_.reserve(kExpectedCanvases);
  elements_.reserve(kExpectedWidgets);
  markers_.reserve(kExpectedMarkers);
}

void UiSystem::setScreenSize(glm::vec2 size_px) {
  // A zero or negative size, as a minimised window may report, keeps the last usable one.
  if (size_px.x > 0.0f && size_px.y > 0.0f) screen_px_ = size_px;
}

void UiSystem::layout(Scene& scene) {
  canvases_.clear();
  elements_.clear();
  for (SceneObject* root : scene.roots()) {
    if (root->destroyed()) continue;
    if (const Canvas* canvas = root->getComponent<Canvas>()) {
      // Insertion keeps equal sort orders in scene order, and never allocates.
      canvases_.push_back(canvas);
      // The strict comparison stops at an equal sort order. Orders 0, 2 followed by a new 1 swap
      // once to give 0, 1, 2.
      for (size_t i = canvases_.size() - 1;
           i > 0 && canvases_[i - 1]->sortOrder > canvas->sortOrder; --i) {
        std::swap(canvases_[i - 1], canvases_[i]);
      }
    }
  }
  const ScreenRect screen{glm::vec2(0.0f), screen_px_};
  for (const Canvas* canvas : canvases_) {
    const float scale = canvas->scaleFor(screen_px_);
    SceneObject& root = canvas->object();
    layoutObject(root, *canvas, screen, glm::vec2(scale), root.activeInHierarchy());
  }
}

void UiSystem::layoutObject(SceneObject& object, const Canvas& canvas, const ScreenRect& parent,
                            glm::vec2 unit, bool active) {
  // Inactive branches are still placed, so a panel has its rectangle the moment it is shown,
  // but only active widgets are drawn and hit.
  RectTransform* placed = object.getComponent<RectTransform>();
  ScreenRect rect = parent;
  if (placed) {
    // A canvas covers the screen whatever its own anchors say.
    if (object.parent()) {
      // From here on unit includes this object's own scale, which is what the children need.
      unit = placed->place(parent, unit);
    } else {
      placed->cover(parent, unit);
    }
    rect = placed->screenRect();
  }
  // An object without a RectTransform gets no element, but its children are still laid out, in the
  // rectangle it was given.
  if (active && placed) {
    UiElement e;
    e.rect = placed;
    e.canvas = &canvas;
    for (Component* c : object.components()) {
      if (auto* b = dynamic_cast<Button*>(c)) {
        e.button = b;
      } else if (auto* j = dynamic_cast<FixedJoystick*>(c)) {
        e.joystick = j;
      } else if (auto* i = dynamic_cast<Image*>(c)) {
        e.image = i;
      } else if (auto* t = dynamic_cast<Text*>(c)) {
        e.text = t;
      } else if (auto* m = dynamic_cast<Minimap*>(c)) {
        e.minimap = m;
      }
    }
    // Added before the children are visited, so they come later in the list and are drawn in
    // front.
    elements_.push_back(e);
  }
  for (SceneObject* child : object.children()) {
    if (child->destroyed()) continue;
    // One inactive ancestor turns the whole branch off, whatever the children's own flags say.
    layoutObject(*child, canvas, rect, unit, active && child->activeSelf());
  }
}

const ScreenRect& UiSystem::screenRect(const RectTransform& rect) const {
  return rect.screenRect();
}

const UiElement* UiSystem::targetAt(glm::vec2 screen) const {
  // Walks the drawing order backwards, so the first hit is the front-most control.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (takesPointer(*it) && it->rect->screenRect().contains(screen)) return &*it;
  }
  return nullptr;
}

Button* UiSystem::buttonAt(glm::vec2 window_px) const {
  const UiElement* e = targetAt(toScreen(window_px));
  return e ? e->button : nullptr;
}

void UiSystem::pointerEvents(Scene& scene, const InputState& input) {
  layout(scene);
  for (size_t i = 0; i < kMaxPointers; ++i) {
    const PointerState& pointer = input.pointer(i);
    Capture& capture = captures_[i];
    // A release first, so a slot that comes up and goes down again in one frame ends its old
    // press before starting the new one; a tap within one frame is a press and a release.
    if (pointer.button.released) release(capture, pointer.position_px);
    if (pointer.button.pressed) press(capture, pointer.position_px);
    // For a tap within one frame, the release above saw only the slot's old capture; this second
    // one ends the press just made.
    if (pointer.button.pressed && pointer.button.released && !pointer.button.held) {
      release(capture, pointer.position_px);
    }
    if (pointer.button.held) {
      if (FixedJoystick* stick = capture.joystick.get()) {
        RectTransform* background = stick->object().getComponent<RectTransform>();
        // A stick that was disabled or let go elsewhere loses its capture here, so it does not
        // resume under the same press if it is enabled again.
        if (stick->dragging() && stick->isActiveAndEnabled() && background) {
          stick->drag(toScreen(pointer.position_px), *background);
        } else {
          capture.joystick = Ref<FixedJoystick>();
        }
      }
    }
  }
}

void UiSystem::press(Capture& capture, glm::vec2 window_px) {
  const UiElement* target = targetAt(toScreen(window_px));
  if (!target) return;
  if (target->button) {
    // Captured before pointerDown runs the press handlers, so the slot already owns the button if
    // they call cancelPointers.
    capture.button = Ref<Button>(target->button);
    target->button->pointerDown();
  } else if (target->joystick) {
    capture.joystick = Ref<FixedJoystick>(target->joystick);
    target->joystick->grab();
  }
}

void UiSystem::release(Capture& capture, glm::vec2 window_px) {
  if (Button* pressed = capture.button.get()) {
    // Emptied before the handlers run, so one that calls cancelPointers does not find this press
    // again.
    capture.button = Ref<Button>();
    // It counts as a click only if the same button is still front-most under the pointer; one
    // covered by another control gets a plain release.
    pressed->pointerUp(buttonAt(window_px) == pressed);
  }
  if (FixedJoystick* stick = capture.joystick.get()) {
    capture.joystick = Ref<FixedJoystick>();
    stick->release();
  }
  capture = Capture{};
}

void UiSystem::cancelPointers() {
  for (Capture& capture : captures_) {
    if (Button* pressed = capture.button.get()) pressed->pointerUp(false);
    if (FixedJoystick* stick = capture.joystick.get()) stick->release();
    capture = Capture{};
  }
}

void UiSystem::forgetScene() {
  // The markers are left alone, since they drop themselves when they are destroyed.
  captures_.fill(Capture{});
  canvases_.clear();
  elements_.clear();
}

void UiSystem::addMarker(MinimapMarker& marker) {
  if (std::find(markers_.begin(), markers_.end(), &marker) == markers_.end())
    markers_.push_back(&marker);
}

void UiSystem::dropMarker(MinimapMarker& marker) {
  auto it = std::find(markers_.begin(), markers_.end(), &marker);
  if (it != markers_.end()) markers_.erase(it);
}

}  // namespace qv

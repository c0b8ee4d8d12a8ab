/*
 * Turns a scene's canvases into a flat, back-to-front list of placed widgets and feeds pointer
 * input to the controls in that list. The object tree is flattened into nodes_ when the scene's
 * structure version changes; a layout then sorts the canvases, places the nodes and refills
 * elements_, which the hit tests and hudPieces read. Hit tests walk that list backwards and answer
 * for the latest layout, so pointerEvents lays out before it looks at a pointer. What a pointer
 * holds stays in its slot of captures_ from press to release.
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

// A button decides alone: while it is disabled or not interactable, a joystick on the same object
// gets no pointer either, and the pointer goes on to whatever lies behind.
bool takesPointer(const UiElement& e) {
  if (e.button) return e.button->interactable && e.button->isActiveAndEnabled();
  if (e.joystick) return e.joystick->isActiveAndEnabled();
  return false;
}

// A widget larger than this share of the screen is a screen or a panel, not a HUD piece.
constexpr float kHudPieceMaxShare = 0.25f;

bool showsSomething(const UiElement& e) {
  if (e.button || e.joystick || e.minimap) return true;
  if (e.text && !e.text->text.empty() && e.text->color.a > 0.05f) return true;
  // Faint images and texts count as invisible at an alpha of 0.05 or less; a filled image also
  // needs some fill, so an empty life bar is no HUD piece.
  if (!e.image || e.image->color.a <= 0.05f) return false;
  return !e.image->filled || e.image->fillAmount() > 0.0f;
}

}  // namespace

void UiSystem::hudPieces(std::vector<ScreenRect>& out) const {
  out.clear();
  const float screenArea = screen_px_.x * screen_px_.y;
  for (const UiElement& e : elements_) {
    if (!showsSomething(e)) continue;
    const ScreenRect& r = e.rect->screenRect();
    const glm::vec2 size = r.size();
    // At 1920 x 1080 the limit is 518400 square pixels: a 960 x 540 widget is kept, a 960 x 541
    // one is left out.
    if (size.x <= 0.0f || size.y <= 0.0f || size.x * size.y > kHudPieceMaxShare * screenArea)
      continue;
    out.push_back(r);
  }
}

UiSystem::UiSystem() {
  nodes_.reserve(kExpectedWidgets);
  canvases_.reserve(kExpectedCanvases);
  sorted_.reserve(kExpectedCanvases);
  elements_.reserve(kExpectedWidgets);
  markers_.reserve(kExpectedMarkers);
}

void UiSystem::setScreenSize(glm::vec2 size_px) {
  // A size with a zero or negative side is ignored and the previous one stays, so screen_px_ is
  // positive on both axes.
  if (size_px.x > 0.0f && size_px.y > 0.0f) screen_px_ = size_px;
}

void UiSystem::resolve(Scene& scene) {
  nodes_.clear();
  canvases_.clear();
  for (SceneObject* root : scene.roots()) {
    if (root->destroyed()) continue;
    // Only a Canvas on a root object starts a run of nodes; one deeper in the tree is walked as an
    // ordinary object of the root's canvas.
    if (const Canvas* canvas = root->getComponent<Canvas>()) {
      CanvasNodes& nodes = canvases_.emplace_back();
      nodes.canvas = canvas;
      nodes.first = static_cast<uint32_t>(nodes_.size());
      resolveObject(*root, *canvas, kCanvasRoot);
      // The recursion has appended the whole subtree by now, so a root with two children gives [0,
      // 3) and the next canvas starts at 3.
      nodes.end = static_cast<uint32_t>(nodes_.size());
    }
  }
  resolvedVersion_ = scene.structureVersion();
}

void UiSystem::resolveObject(SceneObject& object, const Canvas& canvas, uint32_t parent) {
  // Children refer to their parent by index because nodes_ may reallocate as it grows; for the
  // same reason `node` must not be used once the recursion below has begun.
  const auto index = static_cast<uint32_t>(nodes_.size());
  Node& node = nodes_.emplace_back();
  node.object = &object;
  node.parent = parent;
  UiElement& e = node.widget;
  e.rect = object.getComponent<RectTransform>();
  e.canvas = &canvas;
  // If an object carries two components of one kind, the later one in its list wins.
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
  for (SceneObject* child : object.children()) {
    if (!child->destroyed()) resolveObject(*child, canvas, index);
  }
}

void UiSystem::layout(Scene& scene) {
  // This has to come before sorted_ is filled, since sorted_ points into canvases_, which
  // resolve() rebuilds.
  if (scene.structureVersion() != resolvedVersion_) resolve(scene);
  // Sort orders may change at any time; insertion keeps equal ones in scene order.
  sorted_.clear();
  for (const CanvasNodes& canvas : canvases_) {
    sorted_.push_back(&canvas);
    // Orders 2, 0, 2 come out as 0, 2, 2 with the two equal canvases in their original order,
    // because the strict comparison never moves one past its equal.
    for (size_t i = sorted_.size() - 1;
         i > 0 && sorted_[i - 1]->canvas->sortOrder > canvas.canvas->sortOrder; --i) {
      std::swap(sorted_[i - 1], sorted_[i]);
    }
  }
  elements_.clear();
  for (const CanvasNodes* canvas : sorted_) layoutCanvas(*canvas);
}

void UiSystem::layoutCanvas(const CanvasNodes& canvas) {
  const ScreenRect screen{glm::vec2(0.0f), screen_px_};
  const glm::vec2 scale(canvas.canvas->scaleFor(screen_px_));
  // Parents come before their children, so each node finds its parent's rectangle placed.
  for (uint32_t i = canvas.first; i < canvas.end; ++i) {
    Node& node = nodes_[i];
    const Node* parent = node.parent == kCanvasRoot ? nullptr : &nodes_[node.parent];
    // The node starts with its parent's rectangle and unit, and keeps them when it has no
    // RectTransform, so its children are laid out as if it were not there.
    node.area = parent ? parent->area : screen;
    node.unit = parent ? parent->unit : scale;
    // The parent's flag already sums up everything above it, so a child adds only its own switch;
    // the canvas root has no node above and asks the whole hierarchy.
    node.active =
        parent ? parent->active && node.object->activeSelf() : node.object->activeInHierarchy();
    // Inactive branches are still placed, so a panel has its rectangle the moment it is shown,
    // but only active widgets are drawn and hit.
    RectTransform* placed = node.widget.rect;
    // Without a rectangle the object never enters elements_, so its widgets are neither listed nor
    // hit.
    if (!placed) continue;
    // A canvas covers the screen whatever its own anchors say.
    if (parent) {
      node.unit = placed->place(node.area, node.unit);
    } else {
      placed->cover(node.area, node.unit);
    }
    node.area = placed->screenRect();
    if (node.active) elements_.push_back(node.widget);
  }
}

const ScreenRect& UiSystem::screenRect(const RectTransform& rect) const {
  return rect.screenRect();
}

const UiElement* UiSystem::targetAt(glm::vec2 screen) const {
  // The list runs back to front, so the first match from its end is the front-most control.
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
    if (pointer.button.pressed) press(capture, pointer.position_px, i == kMousePointer);
    // Pressed, released and no longer held means the release belongs to this press. If the button
    // is held, the release was the old press's and has been dealt with above.
    if (pointer.button.pressed && pointer.button.released && !pointer.button.held) {
      release(capture, pointer.position_px);
    }
    if (pointer.button.held) {
      if (FixedJoystick* stick = capture.joystick.get()) {
        RectTransform* background = capture.background.get();
        if (stick->dragging() && stick->isActiveAndEnabled() && background) {
          stick->drag(toScreen(pointer.position_px), *background);
        } else {
          // The capture is dropped for good: a stick that is enabled again during the same hold
          // does not resume until a new press.
          capture.joystick = Ref<FixedJoystick>();
        }
      }
    }
  }
}

void UiSystem::press(Capture& capture, glm::vec2 window_px, bool mouse) {
  const glm::vec2 screen = toScreen(window_px);
  const UiElement* target = targetAt(screen);
  if (!target) {
    floatStick(capture, screen, mouse);
    return;
  }
  if (target->button) {
    // The capture is stored before the button is told, so a press handler that calls
    // cancelPointers() finds this press and ends it.
    capture.button = Ref<Button>(target->button);
    target->button->pointerDown();
  } else if (target->joystick) {
    capture.joystick = Ref<FixedJoystick>(target->joystick);
    capture.background = Ref<RectTransform>(target->rect);
    target->joystick->grab();
  }
}

// The front-most stick that floats to this pointer, unless another pointer already drags it.
void UiSystem::floatStick(Capture& capture, glm::vec2 screen, bool mouse) {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    FixedJoystick* stick = it->joystick;
    // An unsuitable stick is passed over rather than ending the search, so one further back can
    // still be taken.
    if (!stick || !takesPointer(*it) || stick->dragging()) continue;
    if (!stick->floatsFrom(mouse, screen, screen_px_)) continue;
    capture.joystick = Ref<FixedJoystick>(stick);
    capture.background = Ref<RectTransform>(it->rect);
    stick->grabAt(screen);
    return;
  }
}

void UiSystem::release(Capture& capture, glm::vec2 window_px) {
  if (Button* pressed = capture.button.get()) {
    // Emptied before the call, so a handler that cancels pointers does not meet this button again.
    capture.button = Ref<Button>();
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
    // With the slot empty, the pointer's real release later finds nothing to end and cannot click.
    capture = Capture{};
  }
}

void UiSystem::forgetScene() {
  // The references go without pointerUp() or release(), so no handler runs. markers_ is left
  // alone, as markers add and remove themselves.
  captures_.fill(Capture{});
  resolvedVersion_ = 0;
  nodes_.clear();
  canvases_.clear();
  sorted_.clear();
  elements_.clear();
}

void UiSystem::addMarker(MinimapMarker& marker) {
  // Adding a marker twice keeps one entry, so forEachMarker visits it once and a single dropMarker
  // removes it.
  if (std::find(markers_.begin(), markers_.end(), &marker) == markers_.end())
    markers_.push_back(&marker);
}

void UiSystem::dropMarker(MinimapMarker& marker) {
  auto it = std::find(markers_.begin(), markers_.end(), &marker);
  if (it != markers_.end()) markers_.erase(it);
}

}  // namespace qv

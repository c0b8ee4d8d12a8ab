#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/handle.h"
#include "platform/input/input_state.h"
#include "platform/ui/minimap.h"
#include "platform/ui/screen_rect.h"

namespace qv {

class Button;
class Canvas;
class FixedJoystick;
class Image;
class RectTransform;
class Scene;
class SceneObject;
class Text;

// One laid-out widget, in drawing order. The pointers are valid until the scene changes; take a
// fresh list from layout() in the phase that uses it.
struct UiElement {
  RectTransform* rect = nullptr;
  const Canvas* canvas = nullptr;
  Button* button = nullptr;
  FixedJoystick* joystick = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  Minimap* minimap = nullptr;
};

// A marker as a minimap shows it.
struct MinimapBlip {
  const MinimapMarker* marker = nullptr;
  glm::vec2 offset_m{0.0f};  // world (x, z) from the followed object
  // On the map in shares of its radius: (0, 0) the centre, (0, 1) the top edge's middle.
  glm::vec2 map{0.0f};
  bool inRange = false;  // within the map's circle
};

// The screen side of the widgets: lays out every canvas of a scene for the screen's size, hit
// tests pointers against the laid-out controls, and turns each frame's pointer presses and
// releases into button and joystick calls. Nothing here allocates once the largest screen of
// the session has been laid out, and nothing is looked up per frame: each object's widgets are
// resolved once, and again only when the scene's structure changes.
class UiSystem {
 public:
  UiSystem();

  void setScreenSize(glm::vec2 size_px);
  glm::vec2 screenSize() const { return screen_px_; }

  // Places every RectTransform under each root Canvas, canvases in sort order (ties in scene
  // order), and lists the active widgets back to front: a later sibling, and a child, in front.
  void layout(Scene& scene);
  const std::vector<UiElement>& drawOrder() const { return elements_; }
  // The rectangles of the HUD's pieces as last laid out, into `out` (cleared first): every
  // widget that puts something a player sees on the screen (a control, a picture, a word, the
  // map). Layout boxes, invisible touch areas and screen-sized panels, which may cover the
  // world, are left out.
  void hudPieces(std::vector<ScreenRect>& out) const;
  const ScreenRect& screenRect(const RectTransform& rect) const;

  // Window pixels (top left, +y down, as pointers report) to screen pixels (bottom left, +y up).
  glm::vec2 toScreen(glm::vec2 window_px) const {
    return {window_px.x, screen_px_.y - window_px.y};
  }

  // The button a pointer at this window position would press, as of the last layout. Pointers
  // go to the front-most control there: an interactable, enabled Button or an enabled
  // FixedJoystick whose object is active in the hierarchy; everything else lets them through,
  // so this is empty over a stick or over nothing.
  Button* buttonAt(glm::vec2 window_px) const;

  // The input phase of a frame: lays the scene out, then for every pointer slot a release ends
  // what it held (a button is clicked when the pointer comes up still over it), a press takes
  // the control under it (on no control, a floating stick within reach), and a held drag moves
  // the stick.
  void pointerEvents(Scene& scene, const InputState& input);
  // Lets go of every held button and stick without a click, as when a full-screen ad covers
  // the screen: release handlers run, click handlers do not.
  void cancelPointers();
  // Drops every held control and laid-out widget of the scene being unloaded; nothing is called.
  void forgetScene();

  // A screenshot was saved at this Clock::realTime_s: the screens flash and note it.
  void screenshotSaved(double realTime_s) { screenshotSaved_s_ = realTime_s; }
  // When the last screenshot was saved, or below 0 when none was.
  double screenshotSavedAt() const { return screenshotSaved_s_; }

  // Every shown marker around the minimap's followed object; nothing when it follows nothing.
  template <class F>
  void forEachMarker(const Minimap& map, F&& visit) const;

  // Kept by MinimapMarker from its creation to its destruction.
  void addMarker(MinimapMarker& marker);
  void dropMarker(MinimapMarker& marker);

 private:
  struct Capture {
    Ref<Button> button;
    Ref<FixedJoystick> joystick;
    Ref<RectTransform> background;  // the held stick's own rectangle
  };

  // An object under a canvas with what it carries, in hierarchy order (a parent before its
  // children), with what the frame's layout last worked out for it.
  struct Node {
    SceneObject* object = nullptr;
    UiElement widget;               // rect is the RectTransform that places the object
    uint32_t parent = kCanvasRoot;  // index in nodes_
    ScreenRect area;                // the object's rectangle, its parent's when it has none
    glm::vec2 unit{1.0f};           // screen pixels per reference pixel for its children
    bool active = false;
  };
  static constexpr uint32_t kCanvasRoot = UINT32_MAX;
  // A root canvas and its nodes, [first, end) of nodes_.
  struct CanvasNodes {
    const Canvas* canvas = nullptr;
    uint32_t first = 0;
    uint32_t end = 0;
  };

  void resolve(Scene& scene);
  void resolveObject(SceneObject& object, const Canvas& canvas, uint32_t parent);
  void layoutCanvas(const CanvasNodes& canvas);
  const UiElement* targetAt(glm::vec2 screen) const;
  void press(Capture& capture, glm::vec2 window_px, bool mouse);
  void floatStick(Capture& capture, glm::vec2 screen, bool mouse);
  void release(Capture& capture, glm::vec2 window_px);

  glm::vec2 screen_px_{1920.0f, 1080.0f};
  uint64_t resolvedVersion_ = 0;  // the scene structure nodes_ was built from; 0 none
  std::vector<Node> nodes_;
  std::vector<CanvasNodes> canvases_;  // in scene order
  std::vector<const CanvasNodes*> sorted_;
  std::vector<UiElement> elements_;
  std::array<Capture, kMaxPointers> captures_{};
  std::vector<MinimapMarker*> markers_;
  double screenshotSaved_s_ = -1.0;
};

template <class F>
void UiSystem::forEachMarker(const Minimap& map, F&& visit) const {
  const SceneObject* centre = map.target();
  if (!centre || !(map.worldRadius > 0.0f)) return;
  const glm::vec3 at = centre->transform().position();
  glm::vec2 forward{0.0f, 1.0f};
  if (map.rotateWithTarget) {
    const glm::vec3 f = centre->transform().forward();
    const glm::vec2 flat{f.x, f.z};
    const float length = glm::length(flat);
    if (length > 1e-6f) forward = flat / length;
  }
  const glm::vec2 right{forward.y, -forward.x};
  for (const MinimapMarker* marker : markers_) {
    if (!marker->shown()) continue;
    const glm::vec3 p = marker->transform().position();
    MinimapBlip blip;
    blip.marker = marker;
    blip.offset_m = {p.x - at.x, p.z - at.z};
    blip.map = glm::vec2(glm::dot(blip.offset_m, right), glm::dot(blip.offset_m, forward)) /
               map.worldRadius;
    blip.inRange = glm::dot(blip.map, blip.map) <= 1.0f;
    visit(static_cast<const MinimapBlip&>(blip));
  }
}

}  // namespace qv

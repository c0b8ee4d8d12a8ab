#pragma once

#include <string>

#include "platform/core/component_type.h"

namespace qv {

class UiSystem;

// The radar overlay in a HUD corner ("Minimap"): a top-down view centred on `follow`, showing
// `worldRadius` world units from the centre to the edge of its rectangle. The level controller
// points it at the chosen animal when the level starts. With `rotateWithTarget` the map turns
// so that the followed object's forward points up, as the minimap camera does.
class Minimap final : public Component {
 public:
  Ref<SceneObject> follow;
  float worldRadius = 60.0f;  // world units
  bool rotateWithTarget = true;

  static void describe(FieldTableBuilder<Minimap>& t);

  void setTarget(SceneObject* target) { follow = Ref<SceneObject>(target); }
  SceneObject* target() const { return follow.get(); }
};

// Puts its object on every minimap ("MinimapMarker"): a dot of `color`, `size` reference pixels
// across. `icon` "threat" makes it a triangle (predators: a player tells them from prey by shape,
// not only colour); "icon:NAME" draws that icon instead. Disabling the component hides the marker
// until it is enabled again; removeMarker() takes it off for good, as a killed creature's marker
// is.
class MinimapMarker final : public Component {
 public:
  Color color{1.0f, 0.0f, 0.0f, 1.0f};
  std::string icon;    // empty: a dot; "threat": a triangle; "icon:NAME": that icon
  float size = 24.0f;  // reference pixels
  // The picture a warning at the screen's edge shows of it ("model:NAME"); empty: the icon.
  std::string portrait;
  // Raised by gameplay while this object hunts the player: its marker pulses, and while it is
  // off screen a warning at the screen's edge points at it.
  bool hunting = false;

  ~MinimapMarker() override;

  static void describe(FieldTableBuilder<MinimapMarker>& t);

  void removeMarker() { removed_ = true; }
  bool shown() const { return !removed_ && isActiveAndEnabled(); }

  void onCreate() override;

 private:
  UiSystem* ui_ = nullptr;  // the system that lists this marker, from creation until destruction
  bool removed_ = false;
};

}  // namespace qv

/*
 * Describes the fields of the minimap and its markers, and ties each marker's place in the
 * UiSystem's list to the marker's lifetime.
 */
#include "platform/ui/minimap.h"

#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/ui/ui_system.h"

namespace qv {

void Minimap::describe(FieldTableBuilder<Minimap>& t) {
  t.field("follow", &Minimap::follow, "the object at the centre of the map")
      .field("worldRadius", &Minimap::worldRadius, "world units from the centre to the edge")
      .field("rotateWithTarget", &Minimap::rotateWithTarget, "the target's forward points up");
}

void MinimapMarker::describe(FieldTableBuilder<MinimapMarker>& t) {
  t.field("color", &MinimapMarker::color)
      .field("icon", &MinimapMarker::icon, "sprite asset name; empty draws a dot")
      .field("size", &MinimapMarker::size, "reference pixels")
      .field("portrait", &MinimapMarker::portrait, "sprite of the edge warning while it hunts")
      .field("hunting", &MinimapMarker::hunting, "set by gameplay while it hunts the player");
}

void MinimapMarker::onCreate() {
  // Kept so the destructor leaves the same system it joined; null without a UI service, and then
  // neither call is made.
  ui_ = services().ui;
  if (ui_) ui_->addMarker(*this);
}

MinimapMarker::~MinimapMarker() {
  // removeMarker() and disabling only make shown() false; the listing itself ends here.
  if (ui_) ui_->dropMarker(*this);
}

}  // namespace qv

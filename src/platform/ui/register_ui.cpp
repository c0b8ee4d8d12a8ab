/*
 * Enters the UI component types in the component registry under their string names.
 */
#include "platform/ui/register_ui.h"

#include "platform/ui/canvas.h"
#include "platform/ui/fixed_joystick.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace qv {

void registerUiComponents() {
  // Tests register the widgets alone, the game through registerPlatformComponents.
  static bool done = false;
  // Both callers can run in one process, so a repeated call returns here before it adds the same
  // names again.
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  r.add<Text>("Text");
  r.add<Image>("Image");
  r.add<Button>("Button");
  r.add<RectTransform>("RectTransform");
  r.add<Canvas>("Canvas");
  r.add<FixedJoystick>("FixedJoystick");
  r.add<Minimap>("Minimap");
  r.add<MinimapMarker>("MinimapMarker");
}

}  // namespace qv

/*
 * Adds the menu and shop types to the component registry by name, once, however often it is
 * called.
 */
#include "screens/register_menu_screens.h"

#include "platform/core/component_type.h"
#include "screens/in_appurchase.h"
#include "screens/mainmenu.h"

namespace qv {

void registerMenuScreens() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  r.add<Mainmenu>("Mainmenu");
  r.add<InAppurchase>("InAppurchase");
}

}  // namespace qv

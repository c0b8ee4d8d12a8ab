/*
 * Adds the flow screens to the component registry under the names used to look them up; the main
 * menu, for one, finds "LevelSelection" this way.
 */
#include "screens/register_flow_screens.h"

#include "platform/core/component_type.h"
#include "screens/back_control.h"
#include "screens/level_selection.h"
#include "screens/loading.h"
#include "screens/sound_switches.h"
#include "screens/splash_screen.h"
#include "screens/take_screenshot.h"

namespace qv {

void registerFlowScreens() {
  // Shared by all calls, so a repeat returns before adding anything twice.
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  r.add<SplashScreen>("SplashScreen");
  r.add<Loading>("Loading");
  r.add<LevelSelection>("LevelSelection");
  r.add<TakeScreenshotURP>("TakeScreenshotURP");
  r.add<BackControl>("BackControl");
  r.add<SoundSwitches>("SoundSwitches");
}

}  // namespace qv

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/controller_loader.h"

namespace qv {

// Controllers by asset name ("creature" is <dir>/creature.json), each file read once and then
// shared: forty creatures on one controller hold forty pointers to a single instance.
//
// HUD elements use one controller each, named hud_<element>: hud_score, hud_timer,
// hud_player_life, hud_pause and hud_cam, each holding its element's show and hide states.
class ControllerLibrary {
 public:
  explicit ControllerLibrary(std::filesystem::path directory);

  // A rejected file is not remembered, so a fixed file loads on the next request.
  ControllerLoad get(std::string_view name);

 private:
  std::filesystem::path directory_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded_;
};

}  // namespace qv

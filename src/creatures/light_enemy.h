#pragma once

#include "platform/core/component_type.h"
#include "platform/core/names.h"

namespace qv {

class LevelControl;
class PlayerState;

// A short-lived hazard: once it lands on the terrain it drops its tag, so contact handling that
// classifies objects by tag sees it as untagged from then on.
class LightEnemy final : public Component {
 public:
  Ref<PlayerState> playercollision;
  bool alreadyHit = false;
  Ref<LevelControl> Game;

  static void describe(FieldTableBuilder<LightEnemy>& t);
  void onCreate() override;
  void onStart() override;
  void onCollisionEnter(SceneObject& other) override;

 private:
  Name terrain_;
};

}  // namespace qv

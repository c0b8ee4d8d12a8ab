#pragma once

#include "platform/core/component_type.h"

namespace qv {

class Image;
class Text;

// The screen between level selection (or a restart) and the play scene. It counts a bar and a
// percentage from 1% to 100% for show, then loads "MainScene" in one step: the level to play is
// already stored, and nothing loads in the background.
class Loading final : public Component {
 public:
  static constexpr float kFirstStepWait_s = 1.0f;
  static constexpr float kStepWait_s = 0.02f;
  static constexpr float kFinalWait_s = 1.0f;
  static constexpr int32_t kSteps = 100;
  static constexpr double kFillPerStep = 0.01;

  Ref<Image> Fill;  // the bar; the scene gives its starting fill
  Ref<Text> text;   // the percentage label

  static void describe(FieldTableBuilder<Loading>& t);

  void onStart() override;

 private:
  Sequence LevelStart();
  Sequence LevelStartup();
};

}  // namespace qv

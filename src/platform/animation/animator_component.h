#pragma once

#include <optional>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component_type.h"

namespace qv {

// An object's animation controller ("Animator" in scene files): the named asset's state machine,
// advanced every frame after gameplay has set its flags for that frame. Enabling the controller
// is enabling this component; a disabled one holds its pose and keeps its parameters.
class AnimatorComponent final : public Component {
 public:
  std::string controller;  // asset name under assets/animators/

  static void describe(FieldTableBuilder<AnimatorComponent>& t);

  void onCreate() override;
  void onUpdate() override;

  // Unknown names are ignored, as engines do; before the controller loads, too.
  void setBool(std::string_view name, bool value);
  void setBool(ParamId id, bool value);
  void setTrigger(std::string_view name);
  void setTrigger(ParamId id);
  bool getBool(std::string_view name) const;
  ParamId paramId(std::string_view name) const;
  void play(std::string_view state);
  std::string_view currentState() const;

 private:
  std::optional<Animator> animator_;
};

}  // namespace qv

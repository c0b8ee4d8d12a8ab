#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string_view>

#include "platform/render/model.h"

namespace qv {

// What an animator state looks like on a model. Each of the creature controller's states maps to
// one of these; screens' and HUD controllers' states map to Rest.
enum class Pose : std::uint8_t {
  Rest,    // the model as authored
  Idle,    // breathing, a slow look around
  Walk,    // four-beat walk (quadrupeds), alternating legs and arms (bipeds)
  Creep,   // low walk
  Run,     // bounding gallop
  Attack,  // lunge with the jaw open
  Jump,
  Death,  // falls onto its side and stays
  Eat,    // head down to the ground, chewing
  Drink,  // head down, lower and stiller
  Roar,   // head up, jaw open
  Swim,   // body low, legs paddling
};

// Once per state change, never per frame: the state names are the controllers' own.
Pose poseForState(std::string_view animatorState);

struct PoseInput {
  Pose pose = Pose::Rest;
  float stateTime_s = 0.0f;  // seconds since the state began (death falls, then holds)
  // Leg-cycle phase in cycles; the caller adds ground speed * dt / ModelDef::stride_m each frame
  // (whatever the pose: a gallop's longer bound is the pose's business), so feet never slide.
  float cycle = 0.0f;
  float clock_s = 0.0f;  // a free-running clock for breathing; offset it per object
};

// How long a fall onto the side takes; after it the death pose holds still.
inline constexpr float kDeathFall_s = 0.6f;

// Model-space transform of every joint for this pose, parents first as in `model.joints`.
// `out` holds at least model.joints.size() matrices. Allocates nothing.
void poseJoints(const ModelDef& model, const PoseInput& input, std::span<glm::mat4> out);

}  // namespace qv

#include "platform/render/pose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/check.h"
#include "platform/render/pose_motion.h"

namespace qv {
namespace {

struct StatePose {
  std::string_view state;
  Pose pose;
};

// The creature animator's states (assets/animators/creature.json).
constexpr StatePose kStatePoses[] = {
    {"Idle", Pose::Idle},        {"Alert", Pose::Idle},        {"Walk", Pose::Walk},
    {"Creep", Pose::Creep},      {"Run", Pose::Run},           {"RunFast", Pose::Run},
    {"Gallop", Pose::Run},       {"RunWithJump", Pose::Run},   {"Jump", Pose::Jump},
    {"Eat", Pose::Eat},          {"Masticate", Pose::Eat},     {"Drink", Pose::Drink},
    {"Angry", Pose::Roar},       {"Roar", Pose::Roar},         {"Attack", Pose::Attack},
    {"AttackRun", Pose::Attack}, {"AttackBox", Pose::Attack},  {"SwimTail", Pose::Swim},
    {"SwimLeg", Pose::Swim},     {"SwimAttack", Pose::Attack}, {"Death", Pose::Death},
};

using namespace pose_motion;

constexpr float kPi = kTau / 2.0f;

float rad(float degrees) {
  return degrees * (kPi / 180.0f);
}
float fract(float x) {
  return x - std::floor(x);
}
float smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

// The rotation and shift each role gets on top of its rest pose (pitch about X, yaw about Y,
// roll about Z, in degrees).
struct Delta {
  glm::vec3 euler_deg{0.0f};
  glm::vec3 shift_m{0.0f};
};
// The table is indexed by role value, so LegRLow has to stay the highest role; one added after it
// would index past the end.
constexpr size_t kRoles = static_cast<size_t>(JointRole::LegRLow) + 1;
using Deltas = std::array<Delta, kRoles>;

Delta& at(Deltas& d, JointRole role) {
  return d[static_cast<size_t>(role)];
}

struct LegRoles {
  JointRole upper, lower;
  float kneeSign;  // fore knees fold the foot back, hind hocks forward
};
// The order matches Gait::at, because the gait loop uses one index for both.
constexpr LegRoles kQuadLegs[4] = {{JointRole::LegFL, JointRole::LegFLLow, 1.0f},
                                   {JointRole::LegFR, JointRole::LegFRLow, 1.0f},
                                   {JointRole::LegBL, JointRole::LegBLLow, -1.0f},
                                   {JointRole::LegBR, JointRole::LegBRLow, -1.0f}};

// Positive hip angles point the leg backward, so a step starts negative at touchdown and ends
// positive at lift-off.
struct Swing {
  float hip_deg;
  float knee;  // 0 straight, 1 fully lifted
};

// A foot on the ground moves back at the body's speed (hip angle from the foot's travel), then
// swings forward lifted.
Swing legSwing(float phase, float duty, float sinReach) {
  const float p = fract(phase);
  if (p < duty) {
    const float s = p / duty;
    // The foot's offset from the hip is the sine of the angle, so taking asin of a value that
    // changes linearly moves the foot at constant speed and keeps it from sliding. With sinReach
    // 0.5 the hip goes from -30 degrees through 0 at mid-stance to +30.
    return {-std::asin(sinReach * (1.0f - 2.0f * s)) * (180.0f / kPi), 0.0f};
  }
  const float s = (p - duty) / (1.0f - duty);
  const float reach = std::asin(sinReach) * (180.0f / kPi);
  // The cosine starts at +reach and ends at -reach, meeting the planted phase at both joins
  // without a jump. The knee is straight at both ends and fully lifted in the middle.
  return {reach * std::cos(kPi * s), std::sin(kPi * s)};
}

float legLength(const ModelDef& model) {
  // A missing or tiny leg length falls back to half a metre, which keeps the divisions by it
  // finite.
  return model.legLength_m > 0.05f ? model.legLength_m : 0.5f;
}

// Lower the body by `drop_m` with the feet kept under the hips: the upper leg leans, the lower
// one leans back as much, so a knee at mid-leg keeps the foot in place.
void crouch(const ModelDef& model, Deltas& d, float drop_m) {
  const float l = legLength(model);
  // Two half-legs leaning by the same angle in opposite directions shorten the leg to its cosine.
  // A 0.22 m drop on a 1 m leg gives acos(0.78), about 38.7 degrees. The clamp holds the lean at
  // 90 degrees when the drop is longer than the leg.
  const float lean = std::acos(std::clamp(1.0f - drop_m / l, 0.0f, 1.0f)) * (180.0f / kPi);
  at(d, JointRole::Body).shift_m.y -= drop_m;
  for (const LegRoles& leg : kQuadLegs) {
    at(d, leg.upper).euler_deg.x -= lean * leg.kneeSign;
    // The lower leg inherits the upper one's lean, so it takes twice the angle back to end up
    // leaning as far the other way.
    at(d, leg.lower).euler_deg.x += 2.0f * lean * leg.kneeSign;
  }
}

// The ground a gait covers per cycle: `strides` of the model's stride, or less where the legs
// could not sweep that far while planted. Returns the gait's own phase.
float gaitPhase(const ModelDef& model, const Gait& gait, float cycle, float strides,
                float& gaitStride_m) {
  constexpr float kMaxSinReach = 0.7f;
  // While planted, a foot covers stride * duty of ground, and the leg can sweep 2 * leg *
  // sin(reach); the cap equates the two at a sine of 0.7. A 1 m leg galloping at duty 0.3 gets at
  // most 4.67 m, so 2.5 strides of 2 m are cut from 5 m to that.
  gaitStride_m =
      std::min(strides * model.stride_m, 2.0f * legLength(model) * kMaxSinReach / gait.duty);
  // Distance covered divided by the gait's own stride, so feet keep pace with the ground even
  // after the cap. The model's stride must be above zero. The result isn't wrapped, and a cycle
  // wrapped at 1 would make it jump wherever the two strides differ.
  return cycle * model.stride_m / gaitStride_m;
}

// Four legs on the gait, the hips lowered by the stride's crouch and rocked by its gallop.
void quadrupedStride(const ModelDef& model, const Stride& stride, float phase, float gaitStride_m,
                     Deltas& d) {
  const float l = legLength(model);
  const Gait& gait = *stride.gait;
  if (stride.crouch > 0.0f) crouch(model, d, stride.crouch * l);
  // `reach_m` is how far below the hip the foot stands (less than the leg when crouching).
  const float reach_m = (1.0f - stride.crouch) * l;
  const float reach = std::min(gaitStride_m * gait.duty / (2.0f * reach_m), 0.95f);
  for (size_t i = 0; i < 4; ++i) {
    const Swing s = legSwing(phase - gait.at[i], gait.duty, reach);
    at(d, kQuadLegs[i].upper).euler_deg.x += s.hip_deg;
    at(d, kQuadLegs[i].lower).euler_deg.x += gait.kneeLift_deg * s.knee * kQuadLegs[i].kneeSign;
  }
  // The hips ride lowest where the legs stand straight under them.
  Delta& body = at(d, JointRole::Body);
  body.shift_m.y -= reach_m * (1.0f - std::sqrt(1.0f - reach * reach)) * 0.5f;
  if (stride.rock_deg > 0.0f) {
    // The back rocks; the legs take the rocking out so planted feet stay planted.
    const float rock_deg = stride.rock_deg * std::sin(kTau * (phase - 0.2f));
    body.euler_deg.x += rock_deg;
    body.shift_m.z -= (l - model.bodyHeight_m) * std::sin(rad(rock_deg));
    for (const LegRoles& leg : kQuadLegs) at(d, leg.upper).euler_deg.x -= rock_deg;
  }
}

// Two beats: each foot lands in turn (Gait::at[0] left, [1] right) and each arm swings with the
// opposite leg. A forward lean is taken out of the legs so the feet still stand under the hips.
void bipedStride(const ModelDef& model, const Stride& stride, float phase, float gaitStride_m,
                 Deltas& d) {
  const Gait& gait = *stride.gait;
  const float l = legLength(model);
  const float lean_deg = stride.lean_deg;
  const float arm_deg = stride.armSwing_deg;
  const float reach = gaitStride_m * gait.duty / (2.0f * l);
  const float reach_deg = std::max(1.0f, std::asin(reach) * (180.0f / kPi));
  const Swing left = legSwing(phase - gait.at[0], gait.duty, reach);
  const Swing right = legSwing(phase - gait.at[1], gait.duty, reach);
  at(d, JointRole::Body).euler_deg.x += lean_deg;
  at(d, JointRole::Body).shift_m.y -= l * (1.0f - std::sqrt(1.0f - reach * reach)) * 0.5f;
  at(d, JointRole::LegL).euler_deg.x += left.hip_deg - lean_deg;
  at(d, JointRole::LegR).euler_deg.x += right.hip_deg - lean_deg;
  at(d, JointRole::LegLLow).euler_deg.x += gait.kneeLift_deg * left.knee;
  at(d, JointRole::LegRLow).euler_deg.x += gait.kneeLift_deg * right.knee;
  at(d, JointRole::ArmL).euler_deg.x += arm_deg * right.hip_deg / reach_deg - lean_deg;
  at(d, JointRole::ArmR).euler_deg.x += arm_deg * left.hip_deg / reach_deg - lean_deg;
  at(d, JointRole::Head).euler_deg.x -= 0.5f * lean_deg;
  at(d, JointRole::Head).euler_deg.y += 0.1f * arm_deg * std::sin(kTau * phase - 0.5f);
}

float envelope(const StateMotion& motion, float stateTime_s) {
  const float t = stateTime_s / motion.envelope_s;
  switch (motion.envelope) {
    case Envelope::None:
      return 1.0f;
    case Envelope::RampIn:
      return smooth(t);
    case Envelope::Strike: {
      const float q = fract(t);
      return q < 0.3f ? smooth(q / 0.3f) : 1.0f - smooth((q - 0.3f) / 0.7f);
    }
    case Envelope::Tuck:
      return std::sin(kPi * fract(t));
    case Envelope::Fall: {
      const float s = std::clamp(t, 0.0f, 1.0f);
      return s * s;
    }
  }
  return 1.0f;
}

// Everything a state's rows may run on, worked out once per pose.
struct Drive {
  const ModelDef& model;
  const StateMotion& motion;
  const PoseInput& in;
  float envelope;
  float gaitPhase;
};

float beat(const Drive& drive, Beat b) {
  switch (b) {
    case Beat::StateTime:
      return drive.in.stateTime_s;
    case Beat::Clock:
      return drive.in.clock_s;
    case Beat::Legs:
      return drive.gaitPhase;
    case Beat::Paddle:
      return drive.in.cycle + 0.8f * drive.in.clock_s;
    case Beat::Loop:
      return fract(drive.in.stateTime_s / drive.motion.envelope_s);
  }
  return 0.0f;
}

float wave(const Drive& drive, const Row& row) {
  if (row.wave == Wave::Steady) return 1.0f;
  const float s = std::sin(kTau * (row.rate * beat(drive, row.beat) - row.phase));
  switch (row.wave) {
    case Wave::Steady:
      return 1.0f;
    case Wave::Sine:
      return s;
    case Wave::Pulse:
      return 0.5f + 0.5f * s;
    case Wave::Flick:
      return std::pow(std::max(0.0f, s), 12.0f);
  }
  return 1.0f;
}

float unit(const Drive& drive, Unit u) {
  switch (u) {
    case Unit::Degrees:
      return 1.0f;
    case Unit::LegLengths:
      return legLength(drive.model);
    case Unit::HeadDown:
      return drive.model.headDown_deg;
    case Unit::FallDrop:
      return drive.model.bodyHalfWidth_m - drive.model.bodyHeight_m;
    case Unit::Sway:
      return drive.motion.sway_deg;
    case Unit::Nod:
      return drive.motion.nod_deg;
  }
  return 1.0f;
}

float follow(const Drive& drive, Follow f) {
  if (f == Follow::Free) return 1.0f;
  return f == Follow::Held ? drive.envelope : 1.0f - drive.envelope;
}

// Where each axis lands, indexed by Axis: a component of the rotation or of the shift.
struct AxisSlot {
  bool shift;
  int component;
};
constexpr AxisSlot kAxisSlots[] = {{false, 0}, {false, 1}, {false, 2}, {true, 1}, {true, 2}};

void apply(const Drive& drive, std::span<const Row> rows, Deltas& d) {
  for (const Row& row : rows) {
    const float value =
        row.amount * unit(drive, row.unit) * wave(drive, row) * follow(drive, row.follow);
    const AxisSlot slot = kAxisSlots[static_cast<size_t>(row.axis)];
    Delta& delta = at(d, row.role);
    (slot.shift ? delta.shift_m : delta.euler_deg)[slot.component] += value;
  }
}

void pose(const ModelDef& model, const PoseInput& in, Deltas& d) {
  const RigMotions& motions = kMotions[static_cast<size_t>(in.pose)];
  const StateMotion& motion = model.rig == Rig::Quadruped ? motions.fourLegs : motions.twoLegs;
  Drive drive{model, motion, in, envelope(motion, in.stateTime_s), 0.0f};
  if (const Stride& stride = motion.stride; stride.gait != nullptr) {
    float gaitStride_m = 0.0f;
    drive.gaitPhase = gaitPhase(model, *stride.gait, in.cycle, stride.strides, gaitStride_m);
    if (model.rig == Rig::Quadruped) {
      quadrupedStride(model, stride, drive.gaitPhase, gaitStride_m, d);
    } else {
      bipedStride(model, stride, drive.gaitPhase, gaitStride_m, d);
    }
  }
  apply(drive, motion.rows, d);
  if (motion.sway_deg != 0.0f || motion.nod_deg != 0.0f) apply(drive, kFollow, d);
}

// Reading right to left, roll is applied first, then pitch, then yaw. Changing the order would
// alter poses that combine axes, such as a neck that turns while it nods.
glm::quat eulerQuat(const glm::vec3& degrees) {
  return glm::angleAxis(rad(degrees.y), glm::vec3(0, 1, 0)) *
         glm::angleAxis(rad(degrees.x), glm::vec3(1, 0, 0)) *
         glm::angleAxis(rad(degrees.z), glm::vec3(0, 0, 1));
}

}  // namespace

// Names are matched exactly, including case. An unknown state gives Rest, which leaves the model
// in its rest pose.
Pose poseForState(std::string_view animatorState) {
  for (const StatePose& row : kStatePoses) {
    if (row.state == animatorState) return row.pose;
  }
  return Pose::Rest;
}

void poseJoints(const ModelDef& model, const PoseInput& input, std::span<glm::mat4> out) {
  QV_CHECK(out.size() >= model.joints.size(), "poseJoints needs a matrix per joint");
  Deltas d{};
  if (model.rig != Rig::Static) pose(model, input, d);
  for (size_t i = 0; i < model.joints.size(); ++i) {
    const ModelJoint& joint = model.joints[i];
    const Delta& delta = d[static_cast<size_t>(joint.role)];
    glm::mat4 local = glm::translate(glm::mat4(1.0f), joint.offset + delta.shift_m);
    if (joint.role == JointRole::None) {
      local *= glm::mat4_cast(joint.rotation);
    } else {
      local *= glm::mat4_cast(joint.rotation * eulerQuat(delta.euler_deg));
    }
    out[i] = joint.parent < 0 ? local : out[static_cast<size_t>(joint.parent)] * local;
  }
}

}  // namespace qv

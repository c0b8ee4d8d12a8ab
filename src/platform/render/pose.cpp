#include "platform/render/pose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/check.h"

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

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;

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
// 0 -> 1 over `time_s` from the start of the state, so poses blend in instead of snapping.
float ramp(const PoseInput& in, float time_s) {
  return smooth(in.stateTime_s / time_s);
}

// A gallop's bound covers up to this many walk strides per leg cycle, so the renderer can
// advance one phase by ground speed alone.
constexpr float kGallopStrides = 2.5f;
// A creeping hunter lowers its hips by this share of its leg.
constexpr float kCreepDrop = 0.22f;

struct Gait {
  float duty;               // share of the cycle a foot is on the ground
  std::array<float, 4> at;  // phase of each foot's touchdown: fl, fr, bl, br
  float kneeLift_deg;
};
// Four-beat walk: left hind, left fore, right hind, right fore, a quarter apart.
constexpr Gait kWalk{0.65f, {0.25f, 0.75f, 0.0f, 0.5f}, 40.0f};
// Bounding gallop: the hind pair lands, then the fore pair half a cycle later.
constexpr Gait kGallop{0.3f, {0.5f, 0.6f, 0.0f, 0.08f}, 75.0f};

// People: a walk's step and a sprint's bound, left foot then right.
constexpr Gait kStep{0.6f, {0.0f, 0.5f, 0.0f, 0.0f}, 35.0f};
constexpr Gait kSprint{0.35f, {0.0f, 0.5f, 0.0f, 0.0f}, 95.0f};

// The rotation and shift each role gets on top of its rest pose (pitch about X, yaw about Y,
// roll about Z, in degrees; positive pitch swings a hanging limb back and tips a neck forward).
struct Delta {
  glm::vec3 euler_deg{0.0f};
  glm::vec3 shift_m{0.0f};
};
constexpr size_t kRoles = static_cast<size_t>(JointRole::LegRLow) + 1;
using Deltas = std::array<Delta, kRoles>;

Delta& at(Deltas& d, JointRole role) {
  return d[static_cast<size_t>(role)];
}

struct LegRoles {
  JointRole upper, lower;
  float kneeSign;  // fore knees fold the foot back, hind hocks forward
};
constexpr LegRoles kQuadLegs[4] = {{JointRole::LegFL, JointRole::LegFLLow, 1.0f},
                                   {JointRole::LegFR, JointRole::LegFRLow, 1.0f},
                                   {JointRole::LegBL, JointRole::LegBLLow, -1.0f},
                                   {JointRole::LegBR, JointRole::LegBRLow, -1.0f}};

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
    return {-std::asin(sinReach * (1.0f - 2.0f * s)) * (180.0f / kPi), 0.0f};
  }
  const float s = (p - duty) / (1.0f - duty);
  const float reach = std::asin(sinReach) * (180.0f / kPi);
  return {reach * std::cos(kPi * s), std::sin(kPi * s)};
}

float legLength(const ModelDef& model) {
  return model.legLength_m > 0.05f ? model.legLength_m : 0.5f;
}

// Lower the body by `drop_m` with the feet kept under the hips: the upper leg leans, the lower
// one leans back as much, so a knee at mid-leg keeps the foot in place.
void crouch(const ModelDef& model, Deltas& d, float drop_m) {
  const float l = legLength(model);
  const float lean = std::acos(std::clamp(1.0f - drop_m / l, 0.0f, 1.0f)) * (180.0f / kPi);
  at(d, JointRole::Body).shift_m.y -= drop_m;
  for (const LegRoles& leg : kQuadLegs) {
    at(d, leg.upper).euler_deg.x -= lean * leg.kneeSign;
    at(d, leg.lower).euler_deg.x += 2.0f * lean * leg.kneeSign;
  }
}

// The ground a gait covers per cycle: `strides` of the model's stride, or less where the legs
// could not sweep that far while planted. Returns the gait's own phase.
float gaitPhase(const ModelDef& model, const Gait& gait, float cycle, float strides,
                float& gaitStride_m) {
  constexpr float kMaxSinReach = 0.7f;
  gaitStride_m =
      std::min(strides * model.stride_m, 2.0f * legLength(model) * kMaxSinReach / gait.duty);
  return cycle * model.stride_m / gaitStride_m;
}

// `reach_m` is how far below the hip the foot stands (less than the leg when crouching).
void quadrupedGait(const Gait& gait, float phase, float gaitStride_m, float reach_m, Deltas& d) {
  const float reach = std::min(gaitStride_m * gait.duty / (2.0f * reach_m), 0.95f);
  for (size_t i = 0; i < 4; ++i) {
    const Swing s = legSwing(phase - gait.at[i], gait.duty, reach);
    at(d, kQuadLegs[i].upper).euler_deg.x += s.hip_deg;
    at(d, kQuadLegs[i].lower).euler_deg.x += gait.kneeLift_deg * s.knee * kQuadLegs[i].kneeSign;
  }
  // The hips ride lowest where the legs stand straight under them.
  at(d, JointRole::Body).shift_m.y -= reach_m * (1.0f - std::sqrt(1.0f - reach * reach)) * 0.5f;
}

// Tails and heads follow the body a little late.
void follow(Deltas& d, float phase, float sway_deg, float nod_deg) {
  at(d, JointRole::Tail).euler_deg.y += sway_deg * std::sin(kTau * (phase - 0.15f));
  at(d, JointRole::TailTip).euler_deg.y += sway_deg * std::sin(kTau * (phase - 0.3f));
  at(d, JointRole::Neck).euler_deg.x += nod_deg * std::sin(kTau * (2.0f * phase - 0.15f));
  at(d, JointRole::Head).euler_deg.x -= 0.5f * nod_deg * std::sin(kTau * (2.0f * phase - 0.3f));
  at(d, JointRole::Trunk).euler_deg.x += 1.5f * nod_deg * std::sin(kTau * (phase - 0.25f));
  at(d, JointRole::TrunkTip).euler_deg.x += 2.0f * nod_deg * std::sin(kTau * (phase - 0.4f));
}

void breathe(const ModelDef& model, const PoseInput& in, Deltas& d) {
  const float t = in.clock_s;
  at(d, JointRole::Body).shift_m.y += 0.012f * legLength(model) * std::sin(kTau * 0.35f * t);
  at(d, JointRole::Neck).euler_deg.y += 20.0f * std::sin(0.45f * t);
  at(d, JointRole::Neck).euler_deg.x += 4.0f * std::sin(0.7f * t + 1.0f);
  at(d, JointRole::Head).euler_deg.y += 10.0f * std::sin(0.45f * t - 0.6f);
  at(d, JointRole::Tail).euler_deg.y += 12.0f * std::sin(1.3f * t);
  at(d, JointRole::TailTip).euler_deg.y += 14.0f * std::sin(1.3f * t - 0.8f);
  at(d, JointRole::Trunk).euler_deg.x += 6.0f * std::sin(0.8f * t);
  at(d, JointRole::TrunkTip).euler_deg.x += 10.0f * std::sin(0.8f * t - 0.7f);
  const float flick = std::pow(std::max(0.0f, std::sin(0.9f * t)), 12.0f);
  at(d, JointRole::EarL).euler_deg.y += 25.0f * flick;
  at(d, JointRole::EarR).euler_deg.y -= 25.0f * flick;
  at(d, JointRole::ArmL).euler_deg.z += 3.0f * std::sin(kTau * 0.35f * t);
  at(d, JointRole::ArmR).euler_deg.z -= 3.0f * std::sin(kTau * 0.35f * t);
}

void fallOnSide(const ModelDef& model, const PoseInput& in, Deltas& d) {
  // Gravity's ease-in onto the right side; then it lies still.
  const float s = std::clamp(in.stateTime_s / kDeathFall_s, 0.0f, 1.0f);
  const float fall = s * s;
  Delta& body = at(d, JointRole::Body);
  body.euler_deg.z += 90.0f * fall;
  body.shift_m.y += (model.bodyHalfWidth_m - model.bodyHeight_m) * fall;
  at(d, JointRole::Neck).euler_deg.x += 15.0f * fall;
  at(d, JointRole::Head).euler_deg.x += 10.0f * fall;
  at(d, JointRole::Jaw).euler_deg.x += 20.0f * fall;
  at(d, JointRole::LegFL).euler_deg.x -= 20.0f * fall;
  at(d, JointRole::LegFR).euler_deg.x -= 10.0f * fall;
  at(d, JointRole::LegBL).euler_deg.x += 20.0f * fall;
  at(d, JointRole::LegBR).euler_deg.x += 10.0f * fall;
  at(d, JointRole::ArmL).euler_deg.z += 40.0f * fall;
  at(d, JointRole::ArmR).euler_deg.z -= 20.0f * fall;
  at(d, JointRole::LegL).euler_deg.x -= 15.0f * fall;
  at(d, JointRole::LegLLow).euler_deg.x += 30.0f * fall;
}

void quadruped(const ModelDef& model, const PoseInput& in, Deltas& d) {
  const float l = legLength(model);
  switch (in.pose) {
    case Pose::Rest:
      return;
    case Pose::Idle:
      breathe(model, in, d);
      return;
    case Pose::Walk: {
      float stride_m;
      const float phase = gaitPhase(model, kWalk, in.cycle, 1.0f, stride_m);
      quadrupedGait(kWalk, phase, stride_m, l, d);
      follow(d, phase, 10.0f, 3.0f);
      return;
    }
    case Pose::Creep: {
      float stride_m;
      const float phase = gaitPhase(model, kWalk, in.cycle, 1.0f, stride_m);
      crouch(model, d, kCreepDrop * l);
      quadrupedGait(kWalk, phase, stride_m, (1.0f - kCreepDrop) * l, d);
      at(d, JointRole::Neck).euler_deg.x += 25.0f;
      at(d, JointRole::Head).euler_deg.x -= 20.0f;
      follow(d, phase, 6.0f, 1.0f);
      return;
    }
    case Pose::Run: {
      float stride_m;
      const float phase = gaitPhase(model, kGallop, in.cycle, kGallopStrides, stride_m);
      quadrupedGait(kGallop, phase, stride_m, l, d);
      // The back rocks; the legs take the rocking out so planted feet stay planted.
      const float rock_deg = 7.0f * std::sin(kTau * (phase - 0.2f));
      Delta& body = at(d, JointRole::Body);
      body.euler_deg.x += rock_deg;
      body.shift_m.z -= (l - model.bodyHeight_m) * std::sin(rad(rock_deg));
      for (const LegRoles& leg : kQuadLegs) at(d, leg.upper).euler_deg.x -= rock_deg;
      body.shift_m.y += 0.06f * l * std::sin(kTau * (phase + 0.05f));
      at(d, JointRole::Neck).euler_deg.x += 12.0f + 8.0f * std::sin(kTau * (phase - 0.35f));
      at(d, JointRole::Tail).euler_deg.x -= 25.0f;
      at(d, JointRole::EarL).euler_deg.x += 30.0f;
      at(d, JointRole::EarR).euler_deg.x += 30.0f;
      follow(d, phase, 8.0f, 0.0f);
      return;
    }
    case Pose::Attack: {
      // Wind back, strike fast, recover slowly; the loop repeats at the state's pace.
      const float q = fract(in.stateTime_s / 0.8f);
      const float w = q < 0.3f ? smooth(q / 0.3f) : 1.0f - smooth((q - 0.3f) / 0.7f);
      Delta& body = at(d, JointRole::Body);
      body.shift_m.z += 0.3f * l * w;
      body.shift_m.y -= 0.05f * l * w;
      body.euler_deg.x += 8.0f * w;
      at(d, JointRole::Neck).euler_deg.x += 15.0f * w;
      at(d, JointRole::Head).euler_deg.x -= 25.0f * w;
      at(d, JointRole::Jaw).euler_deg.x += 40.0f * w;
      at(d, JointRole::LegFL).euler_deg.x -= 45.0f * w;
      at(d, JointRole::LegFR).euler_deg.x -= 35.0f * w;
      at(d, JointRole::LegFLLow).euler_deg.x += 30.0f * w;
      at(d, JointRole::LegBL).euler_deg.x += 25.0f * w;
      at(d, JointRole::LegBR).euler_deg.x += 30.0f * w;
      at(d, JointRole::Tail).euler_deg.x -= 30.0f * w;
      at(d, JointRole::Trunk).euler_deg.x -= 50.0f * w;
      at(d, JointRole::TrunkTip).euler_deg.x -= 40.0f * w;
      at(d, JointRole::EarL).euler_deg.y -= 30.0f * w;
      at(d, JointRole::EarR).euler_deg.y += 30.0f * w;
      return;
    }
    case Pose::Jump: {
      const float q = fract(in.stateTime_s / 0.8f);
      const float tuck = std::sin(kPi * q);
      at(d, JointRole::Body).euler_deg.x -= 18.0f * std::cos(kPi * q);
      at(d, JointRole::LegFL).euler_deg.x -= 55.0f * tuck;
      at(d, JointRole::LegFR).euler_deg.x -= 50.0f * tuck;
      at(d, JointRole::LegFLLow).euler_deg.x += 90.0f * tuck;
      at(d, JointRole::LegFRLow).euler_deg.x += 85.0f * tuck;
      at(d, JointRole::LegBL).euler_deg.x += 45.0f * tuck;
      at(d, JointRole::LegBR).euler_deg.x += 50.0f * tuck;
      at(d, JointRole::LegBLLow).euler_deg.x -= 50.0f * tuck;
      at(d, JointRole::LegBRLow).euler_deg.x -= 55.0f * tuck;
      at(d, JointRole::Tail).euler_deg.x -= 20.0f * tuck;
      at(d, JointRole::Neck).euler_deg.x -= 10.0f * tuck;
      return;
    }
    case Pose::Death:
      fallOnSide(model, in, d);
      return;
    case Pose::Eat: {
      const float down = ramp(in, 0.4f);
      const float chew = 0.5f + 0.5f * std::sin(kTau * 2.5f * in.stateTime_s);
      at(d, JointRole::Body).euler_deg.x += 6.0f * down;
      at(d, JointRole::Neck).euler_deg.x += model.headDown_deg * down;
      at(d, JointRole::Head).euler_deg.x += 0.45f * model.headDown_deg * down;
      at(d, JointRole::Jaw).euler_deg.x += 14.0f * chew * down;
      at(d, JointRole::Trunk).euler_deg.x -= 35.0f * chew * down;
      at(d, JointRole::Tail).euler_deg.y += 10.0f * std::sin(1.3f * in.clock_s);
      return;
    }
    case Pose::Drink: {
      const float down = ramp(in, 0.6f);
      const float lap = 0.5f + 0.5f * std::sin(kTau * 1.5f * in.stateTime_s);
      at(d, JointRole::Body).euler_deg.x += 10.0f * down;
      at(d, JointRole::Body).shift_m.y -= 0.06f * l * down;
      at(d, JointRole::Neck).euler_deg.x += 1.15f * model.headDown_deg * down;
      at(d, JointRole::Head).euler_deg.x += 0.35f * model.headDown_deg * down;
      at(d, JointRole::Jaw).euler_deg.x += 5.0f * lap * down;
      at(d, JointRole::Trunk).euler_deg.x += 15.0f * down;
      at(d, JointRole::LegFL).euler_deg.z += 10.0f * down;
      at(d, JointRole::LegFR).euler_deg.z -= 10.0f * down;
      return;
    }
    case Pose::Roar: {
      const float up = ramp(in, 0.35f);
      const float shake = std::sin(kTau * 6.0f * in.stateTime_s) * up;
      at(d, JointRole::Body).euler_deg.x -= 6.0f * up;
      at(d, JointRole::Neck).euler_deg.x -= 30.0f * up;
      at(d, JointRole::Head).euler_deg.x -= 25.0f * up;
      at(d, JointRole::Head).euler_deg.y += 4.0f * shake;
      at(d, JointRole::Jaw).euler_deg.x += 45.0f * up;
      at(d, JointRole::Trunk).euler_deg.x -= 100.0f * up;
      at(d, JointRole::TrunkTip).euler_deg.x -= 60.0f * up;
      at(d, JointRole::EarL).euler_deg.y += 45.0f * up;
      at(d, JointRole::EarR).euler_deg.y -= 45.0f * up;
      at(d, JointRole::Tail).euler_deg.x -= 20.0f * up;
      return;
    }
    case Pose::Swim: {
      const float low = ramp(in, 0.4f);
      const float phase = in.cycle + 0.8f * in.clock_s;
      at(d, JointRole::Body).shift_m.y -= 0.5f * l * low;
      at(d, JointRole::Neck).euler_deg.x -= 15.0f * low;
      for (size_t i = 0; i < 4; ++i) {
        const float p = kTau * (phase - kWalk.at[i]);
        at(d, kQuadLegs[i].upper).euler_deg.x += 35.0f * std::sin(p) * low;
        at(d, kQuadLegs[i].lower).euler_deg.x +=
            30.0f * (0.5f + 0.5f * std::cos(p)) * kQuadLegs[i].kneeSign * low;
      }
      at(d, JointRole::Tail).euler_deg.y += 25.0f * std::sin(kTau * (phase - 0.2f));
      at(d, JointRole::TailTip).euler_deg.y += 30.0f * std::sin(kTau * (phase - 0.4f));
      return;
    }
  }
}

// Two beats: each foot lands in turn (Gait::at[0] left, [1] right) and each arm swings with the
// opposite leg. A forward lean is taken out of the legs so the feet still stand under the hips.
void bipedGait(const ModelDef& model, const Gait& gait, float cycle, float strides, float lean_deg,
               float arm_deg, Deltas& d) {
  float stride_m;
  const float phase = gaitPhase(model, gait, cycle, strides, stride_m);
  const float l = legLength(model);
  const float reach = stride_m * gait.duty / (2.0f * l);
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

void biped(const ModelDef& model, const PoseInput& in, Deltas& d) {
  const float l = legLength(model);
  switch (in.pose) {
    case Pose::Rest:
      return;
    case Pose::Idle:
      breathe(model, in, d);
      return;
    case Pose::Walk:
      bipedGait(model, kStep, in.cycle, 1.0f, 0.0f, 20.0f, d);
      return;
    case Pose::Creep:
      bipedGait(model, kStep, in.cycle, 1.0f, 20.0f, 10.0f, d);
      return;
    case Pose::Run:
      bipedGait(model, kSprint, in.cycle, 2.0f, 12.0f, 50.0f, d);
      return;
    case Pose::Attack: {
      const float q = fract(in.stateTime_s / 0.8f);
      const float w = q < 0.3f ? smooth(q / 0.3f) : 1.0f - smooth((q - 0.3f) / 0.7f);
      at(d, JointRole::Body).euler_deg.x += 10.0f * w;
      at(d, JointRole::Body).euler_deg.y -= 15.0f * w;
      at(d, JointRole::ArmR).euler_deg.x -= 95.0f * w;
      at(d, JointRole::ArmL).euler_deg.x -= 30.0f * (1.0f - w);
      at(d, JointRole::LegL).euler_deg.x -= 25.0f * w;
      at(d, JointRole::LegR).euler_deg.x += 5.0f * w;
      at(d, JointRole::Jaw).euler_deg.x += 25.0f * w;
      return;
    }
    case Pose::Jump: {
      const float tuck = std::sin(kPi * fract(in.stateTime_s / 0.8f));
      at(d, JointRole::ArmL).euler_deg.x -= 150.0f * tuck;
      at(d, JointRole::ArmR).euler_deg.x -= 150.0f * tuck;
      at(d, JointRole::LegL).euler_deg.x -= 40.0f * tuck;
      at(d, JointRole::LegR).euler_deg.x -= 10.0f * tuck;
      at(d, JointRole::LegLLow).euler_deg.x += 70.0f * tuck;
      at(d, JointRole::LegRLow).euler_deg.x += 40.0f * tuck;
      return;
    }
    case Pose::Death:
      fallOnSide(model, in, d);
      return;
    case Pose::Eat:
    case Pose::Drink: {
      // Bent at the hips over the ground, legs kept standing.
      const float down = ramp(in, 0.4f);
      at(d, JointRole::Body).euler_deg.x += 35.0f * down;
      at(d, JointRole::LegL).euler_deg.x -= 35.0f * down;
      at(d, JointRole::LegR).euler_deg.x -= 35.0f * down;
      at(d, JointRole::Head).euler_deg.x += 25.0f * down;
      at(d, JointRole::ArmL).euler_deg.x -= 40.0f * down;
      at(d, JointRole::ArmR).euler_deg.x -= 40.0f * down;
      at(d, JointRole::Jaw).euler_deg.x +=
          10.0f * down * (0.5f + 0.5f * std::sin(kTau * 2.5f * in.stateTime_s));
      return;
    }
    case Pose::Roar: {
      const float up = ramp(in, 0.35f);
      const float shake = std::sin(kTau * 3.0f * in.stateTime_s) * up;
      at(d, JointRole::Head).euler_deg.x -= 25.0f * up;
      at(d, JointRole::Jaw).euler_deg.x += 35.0f * up;
      at(d, JointRole::ArmL).euler_deg.z += (60.0f + 15.0f * shake) * up;
      at(d, JointRole::ArmR).euler_deg.z -= (60.0f + 15.0f * shake) * up;
      return;
    }
    case Pose::Swim: {
      const float low = ramp(in, 0.4f);
      const float p = kTau * (in.cycle + 0.8f * in.clock_s);
      at(d, JointRole::Body).shift_m.y -= 0.8f * l * low;
      at(d, JointRole::ArmL).euler_deg.x -= (90.0f + 60.0f * std::sin(p)) * low;
      at(d, JointRole::ArmR).euler_deg.x -= (90.0f - 60.0f * std::sin(p)) * low;
      at(d, JointRole::LegL).euler_deg.x += 25.0f * std::sin(p) * low;
      at(d, JointRole::LegR).euler_deg.x -= 25.0f * std::sin(p) * low;
      return;
    }
  }
}

glm::quat eulerQuat(const glm::vec3& degrees) {
  return glm::angleAxis(rad(degrees.y), glm::vec3(0, 1, 0)) *
         glm::angleAxis(rad(degrees.x), glm::vec3(1, 0, 0)) *
         glm::angleAxis(rad(degrees.z), glm::vec3(0, 0, 1));
}

}  // namespace

Pose poseForState(std::string_view animatorState) {
  for (const StatePose& row : kStatePoses) {
    if (row.state == animatorState) return row.pose;
  }
  return Pose::Rest;
}

void poseJoints(const ModelDef& model, const PoseInput& input, std::span<glm::mat4> out) {
  QV_CHECK(out.size() >= model.joints.size(), "poseJoints needs a matrix per joint");
  Deltas d{};
  if (model.rig == Rig::Quadruped) quadruped(model, input, d);
  if (model.rig == Rig::Biped) biped(model, input, d);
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

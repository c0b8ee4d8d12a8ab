/*
 * Maps joint names to roles for each rig and derives, from a model's rest pose, the measures that
 * posing works with. One name table serves lookups in both directions. measureModel chains joint
 * offsets and rotations into model-space matrices, walks the parts for bounds and width, and hands
 * the same matrices to the search for the neck pitch. Roles must be set on the joints beforehand,
 * since the leg, body and head measures are found by role.
 */
#include "platform/render/model_rig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace qv {
namespace {

struct RoleName {
  std::string_view name;
  JointRole role;
  Rig rig;
};

// A role shared by both rigs needs the same spelling in each, because roleName takes the first row
// with that role and ignores the rig. Static has no rows, so its joint names resolve to None.
constexpr RoleName kRoleNames[] = {
    {"body", JointRole::Body, Rig::Quadruped},
    {"neck", JointRole::Neck, Rig::Quadruped},
    {"head", JointRole::Head, Rig::Quadruped},
    {"jaw", JointRole::Jaw, Rig::Quadruped},
    {"tail", JointRole::Tail, Rig::Quadruped},
    {"tail_tip", JointRole::TailTip, Rig::Quadruped},
    {"trunk", JointRole::Trunk, Rig::Quadruped},
    {"trunk_tip", JointRole::TrunkTip, Rig::Quadruped},
    {"ear_l", JointRole::EarL, Rig::Quadruped},
    {"ear_r", JointRole::EarR, Rig::Quadruped},
    {"leg_fl", JointRole::LegFL, Rig::Quadruped},
    {"leg_fr", JointRole::LegFR, Rig::Quadruped},
    {"leg_bl", JointRole::LegBL, Rig::Quadruped},
    {"leg_br", JointRole::LegBR, Rig::Quadruped},
    {"leg_fl_low", JointRole::LegFLLow, Rig::Quadruped},
    {"leg_fr_low", JointRole::LegFRLow, Rig::Quadruped},
    {"leg_bl_low", JointRole::LegBLLow, Rig::Quadruped},
    {"leg_br_low", JointRole::LegBRLow, Rig::Quadruped},
    {"body", JointRole::Body, Rig::Biped},
    {"neck", JointRole::Neck, Rig::Biped},
    {"head", JointRole::Head, Rig::Biped},
    {"jaw", JointRole::Jaw, Rig::Biped},
    {"arm_l", JointRole::ArmL, Rig::Biped},
    {"arm_r", JointRole::ArmR, Rig::Biped},
    {"leg_l", JointRole::LegL, Rig::Biped},
    {"leg_r", JointRole::LegR, Rig::Biped},
    {"leg_l_low", JointRole::LegLLow, Rig::Biped},
    {"leg_r_low", JointRole::LegRLow, Rig::Biped},
};

constexpr JointRole kQuadrupedNeeds[] = {JointRole::Body,  JointRole::Neck,  JointRole::Head,
                                         JointRole::Jaw,   JointRole::Tail,  JointRole::LegFL,
                                         JointRole::LegFR, JointRole::LegBL, JointRole::LegBR};
constexpr JointRole kBipedNeeds[] = {JointRole::Body, JointRole::Head, JointRole::ArmL,
                                     JointRole::ArmR, JointRole::LegL, JointRole::LegR};

// The range test counts on the enumerators from LegFL to LegBRLow being contiguous; a role slipped
// in between would count as a leg.
bool isLeg(JointRole role) {
  return (role >= JointRole::LegFL && role <= JointRole::LegBRLow) || role == JointRole::LegL ||
         role == JointRole::LegR || role == JointRole::LegLLow || role == JointRole::LegRLow;
}

glm::mat4 localMatrix(const glm::vec3& offset, const glm::quat& rotation) {
  return glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(rotation);
}

// Model-space transform of each joint at rest, parents first.
void restJoints(const ModelDef& model, std::span<glm::mat4> out) {
  for (size_t i = 0; i < model.joints.size(); ++i) {
    const ModelJoint& joint = model.joints[i];
    const glm::mat4 local = localMatrix(joint.offset, joint.rotation);
    // A parent must come before its children in the list, or this would multiply by a matrix not
    // yet filled in.
    out[i] = joint.parent < 0 ? local : out[static_cast<size_t>(joint.parent)] * local;
  }
}

int jointWithRole(const ModelDef& model, JointRole role) {
  for (size_t i = 0; i < model.joints.size(); ++i) {
    if (model.joints[i].role == role) return static_cast<int>(i);
  }
  return -1;
}

// The smallest forward pitch of the neck that lowers the head joint to a fifth of its standing
// height, and no lower than a muzzle's length off the ground; capped where a neck would break.
float headDownPitch(const ModelDef& model, std::span<const glm::mat4> rest) {
  constexpr float kMaxPitch_deg = 60.0f;
  const int neck = jointWithRole(model, JointRole::Neck);
  const int head = jointWithRole(model, JointRole::Head);
  if (neck < 0 || head < 0) return 0.0f;
  const glm::vec3 pivot(rest[static_cast<size_t>(neck)][3]);
  const glm::vec3 reach = glm::vec3(rest[static_cast<size_t>(head)][3]) - pivot;
  constexpr float kMuzzle_m = 0.25f;
  const float target = std::max(0.2f * (pivot.y + reach.y), kMuzzle_m);
  // Pitching by a puts the head at pivot.y + y cos a - z sin a. With the pivot at 1 m and the head
  // 1 m straight ahead, the target is max(0.2, 0.25) = 0.25, and the first whole degree that
  // reaches it is 49.
  for (float pitch = 0.0f; pitch < kMaxPitch_deg; pitch += 1.0f) {
    const float a = glm::radians(pitch);
    if (pivot.y + reach.y * std::cos(a) - reach.z * std::sin(a) <= target) return pitch;
  }
  return kMaxPitch_deg;
}

}  // namespace

JointRole roleForName(Rig rig, std::string_view jointName) {
  for (const RoleName& row : kRoleNames) {
    if (row.rig == rig && row.name == jointName) return row.role;
  }
  return JointRole::None;
}

std::string_view roleName(JointRole role) {
  for (const RoleName& row : kRoleNames) {
    if (row.role == role) return row.name;
  }
  return "";
}

std::string_view rigName(Rig rig) {
  switch (rig) {
    case Rig::Static:
      return "static";
    case Rig::Quadruped:
      return "quadruped";
    case Rig::Biped:
      return "biped";
  }
  return "";
}

std::span<const JointRole> requiredRoles(Rig rig) {
  switch (rig) {
    case Rig::Static:
      return {};
    case Rig::Quadruped:
      return kQuadrupedNeeds;
    case Rig::Biped:
      return kBipedNeeds;
  }
  return {};
}

// Leg length and body height are written only when a joint with the matching role turns up;
// otherwise they keep the value they came with.
void measureModel(ModelDef& model) {
  std::vector<glm::mat4> rest(model.joints.size());
  restJoints(model, rest);
  glm::vec3 lo(1e30f), hi(-1e30f);
  float halfWidth = 0.0f;
  for (size_t i = 0; i < model.joints.size(); ++i) {
    const ModelJoint& joint = model.joints[i];
    for (const ModelPart& part : joint.parts) {
      const glm::mat4 m = rest[i] * localMatrix(part.offset, part.rotation);
      // The three low bits pick the signs of x, y and z, so corner 5 is (+, -, +).
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = glm::vec3(m * glm::vec4(sign * part.size * 0.5f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        // Legs are left out because fallOnSide uses this width as the height at which a fallen
        // body rests.
        if (!isLeg(joint.role)) halfWidth = std::max(halfWidth, std::abs(p.x));
      }
    }
    if (joint.role == JointRole::LegBL || joint.role == JointRole::LegL) {
      // The hip's height above y = 0 stands for the leg length, which takes the feet to be on the
      // ground at rest.
      model.legLength_m = rest[i][3].y;
    }
    if (joint.role == JointRole::Body) model.bodyHeight_m = rest[i][3].y;
  }
  // With no parts the bounds still hold their inverted start values, so they collapse to the
  // origin.
  if (lo.x > hi.x) lo = hi = glm::vec3(0.0f);
  model.headDown_deg = headDownPitch(model, rest);
  model.boundsMin = lo;
  model.boundsMax = hi;
  model.bodyHalfWidth_m = halfWidth;
}

}  // namespace qv

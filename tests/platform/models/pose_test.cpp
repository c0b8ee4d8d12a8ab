#include "platform/render/pose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/render/model.h"
#include "support/allocation_counter.h"

namespace qv::test {
namespace {

std::filesystem::path sourceDir() {
  const char* root = std::getenv("QV_SOURCE_DIR");
  EXPECT_NE(root, nullptr) << "QV_SOURCE_DIR must point at the repository";
  return std::filesystem::path(root ? root : ".");
}

// A failed load is recorded but does not stop the caller, which then gets an empty ModelDef.
ModelDef loadShipped(const std::string& name) {
  std::string error;
  auto model = loadModelFile(sourceDir() / "assets" / "models" / (name + ".json"), error);
  EXPECT_TRUE(model) << error;
  return model ? std::move(*model) : ModelDef{};
}

// The output is sized first because poseJoints fills the storage it is given, one matrix for each
// joint.
std::vector<glm::mat4> pose(const ModelDef& model, const PoseInput& input) {
  std::vector<glm::mat4> out(model.joints.size());
  poseJoints(model, input, out);
  return out;
}

// The zero w makes this a direction, so the body's rotation counts and its position does not. A y
// near 1 means upright, near 0 lying down.
glm::vec3 upAxis(const ModelDef& model, const std::vector<glm::mat4>& joints) {
  return glm::normalize(glm::vec3(joints[model.jointIndex("body")] * glm::vec4(0, 1, 0, 0)));
}

TEST(PoseForState, EveryCreatureStateHasAPoseAndOthersRest) {
  std::ifstream in(sourceDir() / "assets" / "animators" / "creature.json");
  const auto animator = nlohmann::json::parse(in);
  // Reads the state names from the asset itself, so a state added there without a pose of its own
  // fails here.
  for (const auto& state : animator.at("states")) {
    const std::string name = state.at("name");
    EXPECT_NE(poseForState(name), Pose::Rest) << name;
  }
  struct Case {
    const char* state;
    Pose pose;
  };
  // Names match whole and by case, so "death" and the empty string fall back to Rest.
  const Case cases[] = {
      {"Idle", Pose::Idle},        {"Walk", Pose::Walk},    {"Creep", Pose::Creep},
      {"Gallop", Pose::Run},       {"RunFast", Pose::Run},  {"Death", Pose::Death},
      {"Masticate", Pose::Eat},    {"Drink", Pose::Drink},  {"Roar", Pose::Roar},
      {"AttackBox", Pose::Attack}, {"SwimLeg", Pose::Swim}, {"Pulse", Pose::Rest},
      {"death", Pose::Rest},       {"", Pose::Rest}};
  for (const Case& c : cases) EXPECT_EQ(poseForState(c.state), c.pose) << c.state;
}

TEST(Poses, DeathFallsOntoTheSideAndHolds) {
  for (const char* name : {"lion", "elephant", "goat", "civilian_female", "guard"}) {
    SCOPED_TRACE(name);
    const ModelDef model = loadShipped(name);
    // The clock already stands at 5 while the time in the state is 0, and the body must still be
    // upright: the fall starts with the state.
    PoseInput input{Pose::Death, 0.0f, 0.0f, 5.0f};
    EXPECT_GT(upAxis(model, pose(model, input)).y, 0.99f);
    input.stateTime_s = 1.0f;
    const auto fallen = pose(model, input);
    const glm::vec3 up = upAxis(model, fallen);
    // The absolute value accepts a fall to either side.
    EXPECT_LT(std::abs(up.y), 0.1f);
    // Lying on the ground, not floating at the hips' height.
    const float bodyY = fallen[model.jointIndex("body")][3].y;
    EXPECT_LT(bodyY, 0.6f * model.bodyHeight_m);
    // All three times move on, yet each matrix must stay as it was: a fallen body neither breathes
    // nor moves its legs.
    input.stateTime_s = 3.0f;
    input.clock_s = 9.0f;
    input.cycle = 4.2f;
    const auto later = pose(model, input);
    for (size_t i = 0; i < later.size(); ++i) {
      for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(later[i][c][r], fallen[i][c][r]);
      }
    }
  }
}

// Where a foot is, in model space: the bottom of its lower leg.
glm::vec3 foot(const ModelDef& model, const std::vector<glm::mat4>& joints, const char* leg) {
  // The model needs a joint named after the leg with "_low" added. The foot is a point in that
  // joint's own space, so w is 1 below to include the translation.
  const int lower = model.jointIndex(std::string(leg) + "_low");
  const float length = model.joints[lower].offset.y;  // as long as the upper leg, and negative
  return glm::vec3(joints[lower] * glm::vec4(0, length, 0, 1));
}

TEST(Poses, AWalkSetsItsFeetDownInTheFourBeatOrder) {
  const char* legs[] = {"leg_bl", "leg_fl", "leg_br", "leg_fr"};
  for (const char* name : {"zebra", "lion", "cow"}) {
    SCOPED_TRACE(name);
    const ModelDef model = loadShipped(name);
    // A foot touches down where its leg reaches furthest forward.
    std::array<float, 4> touchdown{};
    // Lower than any z a leg can reach, so the first sample is always taken.
    std::array<float, 4> best{-1e9f, -1e9f, -1e9f, -1e9f};
    constexpr int kSteps = 400;
    for (int s = 0; s < kSteps; ++s) {
      const float cycle = static_cast<float>(s) / kSteps;
      const auto joints = pose(model, {Pose::Walk, 0.0f, cycle, 0.0f});
      for (int leg = 0; leg < 4; ++leg) {
        // Turns the leg's downward axis into model space. Models face +Z, so a larger z means the
        // leg swings further forward.
        const float z = (joints[model.jointIndex(legs[leg])] * glm::vec4(0, -1, 0, 0)).z;
        if (z > best[leg]) {
          best[leg] = z;
          touchdown[leg] = cycle;
        }
      }
    }
    // Left hind, left fore, right hind, right fore, a quarter of a cycle apart.
    for (int leg = 1; leg < 4; ++leg) {
      // Adding 1 before fmod keeps the gap positive when a touchdown wraps past the end of the
      // cycle: 0.1 - 0.85 + 1 = 0.25.
      const float gap = std::fmod(touchdown[leg] - touchdown[0] + 1.0f, 1.0f);
      EXPECT_NEAR(gap, 0.25f * leg, 0.02f) << legs[leg];
    }
  }
}

TEST(Poses, AFootBearingWeightMovesBackAtGroundSpeed) {
  // The model moves one stride per cycle. Where a foot is lowest, its leg stands under the hip
  // and carries the body, so it must slide back under the body exactly as fast as the ground.
  struct Case {
    const char* model;
    const char* leg;
  };
  const Case cases[] = {{"zebra", "leg_bl"},   {"goat", "leg_bl"},          {"elephant", "leg_bl"},
                        {"giraffe", "leg_bl"}, {"crocodile", "leg_bl"},     {"lion", "leg_fr"},
                        {"guard", "leg_l"},    {"civilian_female", "leg_r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.leg);
    const ModelDef model = loadShipped(c.model);
    for (Pose p : {Pose::Walk, Pose::Run, Pose::Creep}) {
      float lowest = 1e9f, at = 0.0f;
      for (int s = 0; s < 1000; ++s) {
        // Samples three whole cycles in steps of 0.003.
        const float cycle = 3.0f * static_cast<float>(s) / 1000.0f;
        const float y = foot(model, pose(model, {p, 0.0f, cycle, 0.0f}), c.leg).y;
        if (y < lowest) {
          lowest = y;
          at = cycle;
        }
      }
      // A central difference: the foot's z just after the lowest point minus its z just before,
      // over 0.004 of a cycle. The result is in metres per cycle, so it compares directly with
      // stride_m, and it is negative because the foot slides backwards.
      const float h = 0.002f;
      const float speed = (foot(model, pose(model, {p, 0.0f, at + h, 0.0f}), c.leg).z -
                           foot(model, pose(model, {p, 0.0f, at - h, 0.0f}), c.leg).z) /
                          (2.0f * h);
      EXPECT_NEAR(speed, -model.stride_m, 0.05f * model.stride_m) << static_cast<int>(p);
    }
  }
}

TEST(Poses, TheCyclePhaseAloneMovesTheLegs) {
  const ModelDef model = loadShipped("zebra");
  const auto a = pose(model, {Pose::Walk, 0.2f, 0.3f, 1.0f});
  // Two whole cycles after the first pose, with a different state time and clock, so the legs must
  // match it. The third pose differs from the first by a quarter of a cycle alone.
  const auto b = pose(model, {Pose::Walk, 7.5f, 2.3f, 40.0f});
  const auto c = pose(model, {Pose::Walk, 0.2f, 0.55f, 1.0f});
  for (const char* leg : {"leg_fl", "leg_fr", "leg_bl", "leg_br", "leg_fl_low"}) {
    const int i = model.jointIndex(leg);
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) EXPECT_NEAR(a[i][col][row], b[i][col][row], 1e-4f) << leg;
    }
    // Column 1 is the joint's own y axis, so the difference measures the leg's swing and not a
    // shift of the body.
    EXPECT_GT(glm::length(glm::vec3(a[i][1]) - glm::vec3(c[i][1])), 0.05f) << leg;
  }
}

TEST(Poses, HeadsGoDownToEatAndUpToRoar) {
  const ModelDef model = loadShipped("lion");
  const int head = model.jointIndex("head");
  const int jaw = model.jointIndex("jaw");
  const auto rest = pose(model, {Pose::Rest, 0.0f, 0.0f, 0.0f});
  const auto eat = pose(model, {Pose::Eat, 1.0f, 0.0f, 0.0f});
  const auto roar = pose(model, {Pose::Roar, 1.0f, 0.0f, 0.0f});
  EXPECT_LT(eat[head][3].y, rest[head][3].y - 0.25f);
  // Roaring, the muzzle points upward and the jaw hangs open.
  EXPECT_GT((roar[head] * glm::vec4(0, 0, 1, 0)).y, (rest[head] * glm::vec4(0, 0, 1, 0)).y + 0.5f);
  // For unit axes the dot product is the cosine of the angle between jaw and head. Below cos 30,
  // about 0.866, the jaw is open by more than 30 degrees.
  const float open = glm::dot(glm::vec3(roar[jaw][2]), glm::vec3(roar[head][2]));
  EXPECT_LT(open, std::cos(glm::radians(30.0f)));
}

// How far a pose has turned the joints away from the model as authored, summed over the joints.
float awayFromRest(const std::vector<glm::mat4>& a, const std::vector<glm::mat4>& rest) {
  float sum = 0.0f;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int c = 0; c < 4; ++c) sum += glm::length(glm::vec3(a[i][c]) - glm::vec3(rest[i][c]));
  }
  return sum;
}

TEST(Poses, EveryStateTheGameSetsKeepsItsShape) {
  // What each state promises on every rig: loops repeat at their pace, the in-place states ease
  // in from the model's rest, states low to the ground sink the body, and only death lies down.
  struct Case {
    Pose pose;
    float loop_s;    // the pose repeats after this long; 0: it does not loop
    bool easesIn;    // starts at (or near) rest and reaches its full shape within a second
    float fourSink;  // a quadruped's body ends at least this share of the leg lower than at rest
    float twoSink;   // and a person's (creeping, people lean instead)
  };
  const Case cases[] = {
      {Pose::Idle, 0.0f, false, 0.0f, 0.0f},   {Pose::Walk, 0.0f, false, 0.0f, 0.0f},
      {Pose::Creep, 0.0f, false, 0.1f, 0.0f},  {Pose::Run, 0.0f, false, 0.0f, 0.0f},
      {Pose::Attack, 0.8f, false, 0.0f, 0.0f}, {Pose::Jump, 0.8f, false, 0.0f, 0.0f},
      {Pose::Death, 0.0f, true, 0.0f, 0.0f},   {Pose::Eat, 0.0f, true, 0.0f, 0.0f},
      {Pose::Drink, 0.0f, true, 0.0f, 0.0f},   {Pose::Roar, 0.0f, true, 0.0f, 0.0f},
      {Pose::Swim, 0.0f, true, 0.3f, 0.3f},
  };
  for (const char* name : {"lion", "elephant", "goat", "crocodile", "guard", "civilian_female"}) {
    const ModelDef model = loadShipped(name);
    const auto rest = pose(model, {Pose::Rest, 0.0f, 0.0f, 0.0f});
    const int body = model.jointIndex("body");
    const float leg = model.legLength_m > 0.05f ? model.legLength_m : 0.5f;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " pose " + std::to_string(static_cast<int>(c.pose)));
      float furthest = 0.0f;
      for (int s = 0; s <= 40; ++s) {
        const float t = 0.05f * static_cast<float>(s);
        const PoseInput input{c.pose, t, 0.37f * t, 3.0f + t};
        const auto joints = pose(model, input);
        for (const glm::mat4& m : joints) {
          for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) ASSERT_TRUE(std::isfinite(m[col][row]));
          }
        }
        furthest = std::max(furthest, awayFromRest(joints, rest));
        if (c.pose != Pose::Death) EXPECT_GT(upAxis(model, joints).y, 0.8f) << "at " << t;
        if (c.loop_s > 0.0f) {
          const auto again = pose(model, {c.pose, t + c.loop_s, input.cycle, input.clock_s});
          EXPECT_LT(awayFromRest(again, joints), 1e-3f) << "at " << t;
        }
      }
      EXPECT_GT(furthest, 0.2f) << "the state shows";
      if (c.easesIn) {
        const float start = awayFromRest(pose(model, {c.pose, 0.0f, 0.0f, 3.0f}), rest);
        const float full = awayFromRest(pose(model, {c.pose, 1.0f, 0.0f, 3.0f}), rest);
        EXPECT_LT(start, 0.25f * full) << "it snaps in";
      }
      const float sink = model.rig == Rig::Quadruped ? c.fourSink : c.twoSink;
      if (sink > 0.0f) {
        const auto settled = pose(model, {c.pose, 1.0f, 0.0f, 3.0f});
        EXPECT_LT(settled[body][3].y, rest[body][3].y - sink * leg);
      }
    }
  }
}

TEST(Poses, PosingAllocatesNothing) {
  // One model of each rig: quadruped, biped and static. They are loaded before the counter starts,
  // since loading allocates.
  const ModelDef models[] = {loadShipped("elephant"), loadShipped("guard"), loadShipped("hut")};
  // Used in place of the pose() helper, whose vector would allocate. It must hold at least as many
  // matrices as the largest of these models has joints.
  std::array<glm::mat4, 128> out{};
  AllocationCounter counter;
  for (const ModelDef& model : models) {
    // Walks the enum by number up to Swim, so a pose added after Swim would not be covered.
    for (int p = 0; p <= static_cast<int>(Pose::Swim); ++p) {
      poseJoints(model, {static_cast<Pose>(p), 0.7f, 1.3f, 2.0f}, out);
    }
  }
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace qv::test

/*
 * Checks that rays and sphere overlaps respect layer masks, and that an overlap query stays within
 * the array it is given. The parameterized test puts the same four boxes in a scene for every case
 * and varies only the mask. One frame runs between building and querying. The expected names
 * follow from the boxes' positions, so moving a box can change several cases at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene_physics/scene_harness.h"

namespace qv::test {
namespace {

using ::testing::UnorderedElementsAreArray;

// Three posts in a row along +X on layers 0, 3 and 5, and a trigger on layer 3 in front of them.
struct QueryCase {
  const char* name;
  // Bit n stands for layer n, so 1u << 3 selects layer 3 alone.
  std::uint32_t mask;
  const char* rayHit;  // first post the ray along +X meets; "" for none
  std::vector<std::string> overlap;
};

class LayerMasks : public ::testing::TestWithParam<QueryCase> {};

TEST_P(LayerMasks, RayAndSphereSeeOnlyTheirLayers) {
  SceneHarness h;
  h.load([](Scene& s) {
    addBox(s, "Post0", {2, 0, 0}, {1, 1, 1}, 0);
    addBox(s, "Post3", {4, 0, 0}, {1, 1, 1}, 3);
    addBox(s, "Post5", {6, 0, 0}, {1, 1, 1}, 5);
    // Covers x 0.75 to 1.25 right across the ray, before Post0's face at 1.5. A ray that reported
    // triggers would name it first for the masks that include layer 3.
    addBox(s, "Zone3", {1, 0, 0}, {0.5f, 4, 4}, 3, true);
  });
  h.frames(1);
  const QueryCase& c = GetParam();

  const auto hit = h.physics.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, c.mask);
  if (*c.rayHit) {
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name().str(), c.rayHit);
    // The ray starts at the origin with a unit direction along X, so the hit's x equals its
    // distance, such as 1.5 for Post0.
    EXPECT_NEAR(hit->point.x, hit->distance, 1e-4f);
  } else {
    EXPECT_FALSE(hit);
  }

  std::array<SceneObject*, 8> found{};
  // Reaches from x = 1.8 to 6.2, enough to touch the outer posts, whose near faces are at 2.5 and
  // 5.5.
  const std::size_t n = h.physics.overlapSphere({4, 0, 0}, 2.2f, c.mask, found);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < n; ++i) names.push_back(found[i]->name().str());
  EXPECT_THAT(names, UnorderedElementsAreArray(c.overlap)) << "triggers left out";
}

INSTANTIATE_TEST_SUITE_P(
    SceneQueries, LayerMasks,
    ::testing::Values(QueryCase{"All", kAllLayers, "Post0", {"Post0", "Post3", "Post5"}},
                      QueryCase{"Layer3", 1u << 3, "Post3", {"Post3"}},
                      QueryCase{"Layers3And5", (1u << 3) | (1u << 5), "Post3", {"Post3", "Post5"}},
                      QueryCase{"Layer5", 1u << 5, "Post5", {"Post5"}},
                      QueryCase{"Empty", 1u << 7, "", {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SceneQueries, SphereStopsAtTheCallersBuffer) {
  SceneHarness h;
  h.load([](Scene& s) {
    for (int i = 0; i < 5; ++i)
      addBox(s, "Post" + std::to_string(i), {float(i), 0, 0}, {0.5f, 0.5f, 0.5f});
  });
  h.frames(1);
  std::array<SceneObject*, 2> found{};
  // All five posts lie within 10 units of the centre, so the result is the number of entries
  // written, capped at the array's size, and not the number of overlaps.
  EXPECT_EQ(h.physics.overlapSphere({2, 0, 0}, 10.0f, kAllLayers, found), 2u);
}

}  // namespace
}  // namespace qv::test

/*
 * Builds navigation meshes from small levels and checks both the result and the answers it gives.
 * The build tests cover refused input, the clearance around obstacles, triangle winding, tiling
 * and repeatable output; the query tests cover snapping to the nearest point and finding paths.
 * Levels start from shared helpers and each test builds its own meshes, so no state passes from
 * one test to another. Position limits leave room for the agent's radius and for voxel rounding.
 */
#include "platform/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "platform/navigation/test_levels.h"

namespace qv {
namespace {

// One way to ruin an input that would otherwise build. spoil edits a fresh field with a wall in
// place, and expected is searched for inside the error, so the rest of the wording may change.
struct BadInput {
  const char* name;
  std::function<void(NavMeshInput&)> spoil;
  const char* expected;  // part of the message
};

TEST(NavMeshBuild, RejectsUnusableInputWithAMessage) {
  const BadInput cases[] = {
      {"no walkable triangles",
       [](NavMeshInput& in) {
         in.walkableVertices.clear();
         in.walkableIndices.clear();
       },
       "no walkable triangles"},
      {"index out of range", [](NavMeshInput& in) { in.walkableIndices[4] = 99; },
       "walkable index 4 refers to vertex 99 of 4"},
      {"ragged index list", [](NavMeshInput& in) { in.walkableIndices.pop_back(); },
       "not a multiple of 3"},
      {"non-finite obstacle vertex",
       [](NavMeshInput& in) { in.obstacleVertices[2].y = std::nanf(""); },
       "obstacle vertex 2 is not finite"},
      {"only steep ground",
       [](NavMeshInput& in) {
         // The three points share z = 0, so the triangle stands upright and its slope is 90
         // degrees.
         in.walkableVertices = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}};
         in.walkableIndices = {0, 1, 2};
       },
       "flatter than"},
      {"zero cell size", [](NavMeshInput& in) { in.settings.cellSize = 0.0f; }, "cellSize"},
      {"ground covered by an obstacle",
       [](NavMeshInput& in) {
         // The box reaches 40 units out from the centre and the field only 30, so no ground is
         // left uncovered.
         in.addObstacleBox({0, 1, 0}, {40, 2, 40});
       },
       "nothing is walkable"},
  };
  for (const BadInput& c : cases) {
    NavMeshInput input = test::fieldWithWall();
    c.spoil(input);
    const NavMeshBuildResult result = NavMesh::build(input);
    EXPECT_FALSE(result) << c.name;
    EXPECT_NE(result.error.find(c.expected), std::string::npos)
        << c.name << ": got \"" << result.error << "\"";
  }
}

TEST(NavMeshBuild, ObstacleCarvesTheGroundAndItsTopIsNeverWalkable) {
  const auto mesh = test::buildOrFail(test::fieldWithWall());
  ASSERT_TRUE(mesh);
  const float radius = mesh->settings().agentRadius;

  EXPECT_TRUE(mesh->isOnMesh({-10.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(mesh->isOnMesh({0.0f, 0.0f, 0.0f})) << "ground under the wall";
  EXPECT_FALSE(mesh->isOnMesh({0.0f, 3.0f, 0.0f}, 1.0f)) << "top of the wall";
  // Just outside the wall, but within the agent's clearance.
  EXPECT_FALSE(mesh->isOnMesh({test::kWallHalf.x + radius * 0.5f, 0.0f, 0.0f}));

  // Searching from above the roof with generous extents must land on the ground beside it.
  const auto snapped = mesh->nearestPoint({0.0f, 3.2f, 0.0f}, {4.0f, 4.0f, 4.0f});
  ASSERT_TRUE(snapped);
  // From 3.2 up, a reach of 4 goes down to -0.8 and out to x = 4, so both the roof at height 3 and
  // the ground beside the wall are in range. A height near 0 shows that the roof was not taken.
  EXPECT_LT(std::abs(snapped->y), 0.3f);
  EXPECT_GE(std::abs(snapped->x), test::kWallHalf.x + radius * 0.9f);
}

TEST(NavMeshBuild, GroundOfEitherWindingIsWalkable) {
  NavMeshInput upward = test::openField(10.0f);
  NavMeshInput downward = upward;
  for (std::size_t t = 0; t < downward.walkableIndices.size(); t += 3) {
    // Swapping two corners reverses the triangle's winding and leaves its shape alone.
    std::swap(downward.walkableIndices[t + 1], downward.walkableIndices[t + 2]);
  }
  const auto a = test::buildOrFail(upward);
  const auto b = test::buildOrFail(downward);
  ASSERT_TRUE(a && b);
  EXPECT_GT(a->polygonCount(), 0);
  EXPECT_EQ(a->polygonCount(), b->polygonCount());
  EXPECT_TRUE(b->isOnMesh({3.0f, 0.0f, -4.0f}));
}

TEST(NavMeshBuild, LargeLevelIsTiledAndCoversItsCorners) {
  NavMeshInput input = test::openField(100.0f);
  for (int i = 0; i < 5; ++i) input.addObstacleBox({-80.0f + 40.0f * i, 2.0f, 30.0f}, {3, 2, 3});
  const auto mesh = test::buildOrFail(input);
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->tileCount(), 1);
  // Each corner point lies 1 unit inside the ground's edge, which leaves room for the strip lost
  // to the agent's radius.
  for (const glm::vec3 corner : {glm::vec3(-99, 0, -99), glm::vec3(99, 0, 99),
                                 glm::vec3(-99, 0, 99), glm::vec3(99, 0, -99)}) {
    EXPECT_TRUE(mesh->isOnMesh(corner)) << corner.x << "," << corner.z;
  }
  EXPECT_FALSE(mesh->isOnMesh({40.0f, 0.0f, 30.0f}));
}

TEST(NavMeshBuild, SameInputBuildsIdenticalTiles) {
  const auto a = test::buildOrFail(test::fieldWithWall());
  const auto b = test::buildOrFail(test::fieldWithWall());
  ASSERT_TRUE(a && b);
  const auto tilesA = a->tileBlobs();
  const auto tilesB = b->tileBlobs();
  ASSERT_EQ(tilesA.size(), tilesB.size());
  for (std::size_t i = 0; i < tilesA.size(); ++i) EXPECT_EQ(tilesA[i].data, tilesB[i].data);
}

TEST(NavMeshQuery, NearestPointHonoursSearchExtents) {
  const auto mesh = test::buildOrFail(test::openField(10.0f));
  ASSERT_TRUE(mesh);
  const auto near = mesh->nearestPoint({12.0f, 0.0f, 0.0f}, {3.0f, 2.0f, 3.0f});
  ASSERT_TRUE(near);
  EXPECT_NEAR(near->x, 10.0f - mesh->settings().agentRadius, 0.35f);
  // From x = 20 a reach of 3 gets to 17, still short of the field's edge at 10. The next query
  // fails by height, reaching from 10 down to 8 only.
  EXPECT_FALSE(mesh->nearestPoint({20.0f, 0.0f, 0.0f}, {3.0f, 2.0f, 3.0f}));
  EXPECT_FALSE(mesh->nearestPoint({0.0f, 10.0f, 0.0f}, {3.0f, 2.0f, 3.0f}));
}

TEST(NavMeshQuery, PathGoesRoundTheWallAndEndsAtTheGoal) {
  const auto mesh = test::buildOrFail(test::fieldWithWall());
  ASSERT_TRUE(mesh);
  std::array<glm::vec3, 16> corners{};
  const glm::vec3 from{-10.0f, 0.0f, 0.0f}, to{10.0f, 0.0f, 0.0f};
  const int count = mesh->findPath(from, to, corners);
  // A detour needs at least a start, one turn and the goal.
  ASSERT_GE(count, 3) << "a straight line would cross the wall";
  EXPECT_LT(test::flatDistance(corners[0], from), 0.1f);
  EXPECT_LT(test::flatDistance(corners[static_cast<size_t>(count - 1)], to), 0.1f);
  // Every turn is at or beyond an end of the wall, and no leg runs through it.
  for (int i = 1; i < count - 1; ++i)
    EXPECT_GE(std::abs(corners[static_cast<size_t>(i)].z), test::kWallHalf.z) << "corner " << i;
  // Fewer slots than corners: the first ones, in order.
  std::array<glm::vec3, 2> two{};
  EXPECT_EQ(mesh->findPath(from, to, two), 2);
  EXPECT_EQ(two[1], corners[1]);
}

TEST(NavMeshQuery, PathFromOrToNowhereIsEmpty) {
  const auto mesh = test::buildOrFail(test::openField(10.0f));
  ASSERT_TRUE(mesh);
  std::array<glm::vec3, 8> corners{};
  EXPECT_EQ(mesh->findPath({40.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, corners), 0);
  // The goal is above the field but 30 units up, so being over the ground does not count as being
  // on it.
  EXPECT_EQ(mesh->findPath({0.0f, 0.0f, 0.0f}, {0.0f, 30.0f, 0.0f}, corners), 0);
}

}  // namespace
}  // namespace qv

/*
 * Plays the shipped sandbox scene from its JSON file through the same harness the physics tests
 * use. The harness gets a loader that calls loadSceneFile, one frame is run so that the navmesh
 * exists, and then the creature's agent is sent after the player for ten simulated seconds. The
 * closing checks read transforms and cast a ray, so they depend on physics and navigation having
 * run together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/scene_loader.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/scene_harness.h"

namespace qv::test {
namespace {

std::filesystem::path sandboxFile() {
  const char* root = std::getenv("QV_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "assets/scenes/sandbox_physics.json";
}

// The sandbox loads whole, builds its navmesh at start, and its hyena chases the player round
// the rock until it stands off at its stopping distance.
TEST(SandboxScene, LoadsAndTheCreatureReachesThePlayer) {
  SceneHarness h;
  std::string error;
  // Runtime's loader forwards to make, so it must be set before a load is requested; an empty
  // std::function would throw when called.
  h.make = [&](const std::string& name, const Clock& clock, std::string& e) {
    return loadSceneFile(sandboxFile(), name, clock, &h.services, e);
  };
  h.runtime.requestLoad("sandbox_physics");
  ASSERT_EQ(h.runtime.applyPendingLoad(), std::nullopt);
  Scene& scene = *h.runtime.scene();
  h.frames(1);
  ASSERT_TRUE(h.navigation.mesh());

  SceneObject* hyena = scene.findByName("Hyena");
  SceneObject* player = scene.findByName("Player");
  ASSERT_TRUE(hyena && player);
  auto* agent = hyena->getComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->onNavMesh());
  EXPECT_TRUE(player->getComponent<CharacterController>()->isGrounded());

  for (int i = 0; i < 600; ++i) {
    agent->setDestination(player->transform().position());
    h.frames(1, 1.0f / 60.0f);
  }
  // Only the x and z parts count below, so a height difference between the two objects does not
  // matter.
  const glm::vec3 gap = hyena->transform().position() - player->transform().position();
  EXPECT_LT(std::hypot(gap.x, gap.z), 2.5f);
  const auto down = h.physics.raycast(player->transform().position() + glm::vec3(0, 0.5f, 0),
                                      {0, -1, 0}, 1.0f, 1u << kWalkableLayer);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->object->name().str(), "Terrain");
}

}  // namespace
}  // namespace qv::test

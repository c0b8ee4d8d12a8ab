// One fixed physics step of a busy level: a terrain mesh, creatures walking as kinematic capsules,
// a few zones, and the player's character controller moving every step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/physics_world.h"

namespace {

using namespace qv;

constexpr float kStep_s = 0.02f;
// Layers are bit positions: the queries below build their masks as 1u << layer.
constexpr std::uint32_t kGroundLayer = 0, kCreatureLayer = 1, kPlayerLayer = 2, kZoneLayer = 3;

// Gives both the mesh vertices and the creatures' height, so the walkers follow the ground they
// are placed over.
float terrainHeight(float x, float z) {
  return 0.3f * std::sin(x * 0.2f) * std::cos(z * 0.2f);
}

// The constructor builds the whole world, and each frame() then advances it by one fixed step.
// User ids are kept apart by kind: 1 is the terrain, 2 the player, 10 to 13 the zones, and 100
// upwards the creatures.
struct Level {
  explicit Level(int creatureCount) {
    constexpr int kCells = 32;
    constexpr float kSize = 120.0f;
    for (int j = 0; j <= kCells; ++j)
      for (int i = 0; i <= kCells; ++i) {
        // Maps i = 0 to 32 onto -60 to 60, a spacing of 3.75 units.
        const float x = -kSize / 2 + kSize * float(i) / kCells;
        const float z = -kSize / 2 + kSize * float(j) / kCells;
        vertices.push_back({x, terrainHeight(x, z), z});
      }
    for (int j = 0; j < kCells; ++j)
      for (int i = 0; i < kCells; ++i) {
        // Rows hold 33 vertices: cell i = 0, j = 1 has a = 33, b = 34, c = 66 and d = 67.
        const std::uint32_t a = std::uint32_t(j * (kCells + 1) + i), b = a + 1, c = a + kCells + 1,
                            d = c + 1;
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    BodyDesc terrain;
    terrain.shape.kind = ShapeKind::Mesh;
    terrain.shape.vertices = vertices;
    terrain.shape.indices = indices;
    terrain.layer = kGroundLayer;
    terrain.userId = 1;
    world.createBody(terrain);

    const glm::vec3 zones[] = {{0, 1, 0}, {15, 1, 10}, {-20, 1, -5}, {5, 1, -25}};
    for (int i = 0; i < 4; ++i) {
      BodyDesc zone;
      // The first zone is a box and the other three are spheres. Both sizes are filled in below,
      // and the kind decides which one applies.
      zone.shape.kind = i == 0 ? ShapeKind::Box : ShapeKind::Sphere;
      zone.shape.halfExtents = {8, 2, 8};
      zone.shape.radius = 6.0f;
      zone.isTrigger = true;
      zone.layer = kZoneLayer;
      zone.userId = 10 + UserId(i);
      zone.position = zones[i];
      world.createBody(zone);
    }

    for (int i = 0; i < creatureCount; ++i) {
      BodyDesc creature;
      creature.shape.kind = ShapeKind::Capsule;
      creature.shape.radius = 0.5f;
      creature.shape.height = 2.0f;
      creature.kind = BodyKind::Kinematic;
      creature.layer = kCreatureLayer;
      creature.userId = 100 + UserId(i);
      creature.position = creaturePosition(i, 0);
      creatures.push_back(world.createBody(creature));
    }

    CharacterDesc animal;
    animal.userId = 2;
    animal.layer = kPlayerLayer;
    animal.position = {0, 1.5f, 0};
    player = world.createCharacter(animal);
  }

  // Creatures circle the middle in rings, so they keep crossing zones and the player's path.
  static glm::vec3 creaturePosition(int i, int step) {
    // The radius runs from 4 to 32.5 and repeats after 20 creatures. The turn per step runs from
    // 0.01 to 0.022 radians and repeats after 7, so creatures that share a ring drift apart.
    // Creature 0 at step 0 stands at x = 4, z = 0.
    const float radius = 4.0f + 1.5f * float(i % 20);
    const float angle = (0.01f + 0.002f * float(i % 7)) * float(step) + 0.9f * float(i);
    const float x = radius * std::cos(angle), z = radius * std::sin(angle);
    // The added 1.0 is half the capsule's height of 2, which places the body's centre above the
    // ground instead of on it.
    return {x, terrainHeight(x, z) + 1.0f, z};
  }

  // Creature targets and the player's move are set before the world steps, so that step acts on
  // them. The counter goes up last, so targets and player use the same step number.
  void frame() {
    for (std::size_t i = 0; i < creatures.size(); ++i)
      world.setKinematicTarget(creatures[i], creaturePosition(int(i), step), glm::quat(1, 0, 0, 0));
    // The player's movement: a distance per step across, and gravity building up while airborne.
    fall = world.grounded(player) ? 0.0f : fall - 0.5f * kStep_s;
    const float t = float(step) * kStep_s;
    // Distances are per step, not per second: up to 0.25 units on each horizontal axis. Each
    // airborne step adds 0.5 * 0.02 = 0.01 to the drop, so after ten of them the player moves down
    // 0.1 in one step, until grounding resets it to zero.
    world.move(player, {0.25f * std::sin(t * 0.7f), fall, 0.25f * std::cos(t * 0.5f)});
    world.step(kStep_s);
    ++step;
  }

  // Members are destroyed in reverse order, so the mesh arrays outlive the world built from them.
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
  PhysicsWorld world;
  std::vector<BodyId> creatures;
  CharacterId player;
  float fall = 0.0f;
  int step = 0;
};

void BM_LevelStep(benchmark::State& state) {
  Level level(int(state.range(0)));
  // Six simulated seconds (300 * 0.02) run untimed, so the player has landed and contacts are
  // under way before measuring.
  for (int i = 0; i < 300; ++i) level.frame();
  std::size_t events = 0;
  for (auto _ : state) {
    level.frame();
    // The events are read after each step and summed, and the counter below reports the average
    // per timed step.
    events += level.world.contactEvents().size();
  }
  state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
}
BENCHMARK(BM_LevelStep)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Queries(benchmark::State& state) {
  Level level(40);
  for (int i = 0; i < 300; ++i) level.frame();
  std::array<UserId, 32> found{};
  std::size_t hits = 0;
  for (auto _ : state) {
    // The world is not stepped inside this loop, so each iteration asks the same two questions
    // from the same place: the ground within 2 units below the player, and the creatures within 24
    // units.
    const glm::vec3 p = level.world.position(level.player);
    hits += level.world.raycast(p, {0, -1, 0}, 2.0f, 1u << kGroundLayer).has_value();
    hits += level.world.overlapSphere(p, 24.0f, 1u << kCreatureLayer, found);
  }
  // Using the total keeps the optimiser from discarding the queries.
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Queries)->Unit(benchmark::kMicrosecond);

}  // namespace

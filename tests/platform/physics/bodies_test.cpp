/*
 * Checks how rigid bodies in a physics world obey freeze flags, gravity, drag and layer rules, how
 * bad descriptions are refused, and whether a simulation repeats exactly. Tests build a small
 * scene, advance it in fixed steps and then read positions, velocities or contact events.
 * Kinematic targets are set before the step that should carry them out. The parameterised tests
 * take their cases from the tables instantiated below them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "physics_scene.h"

namespace qv::bodies_test {
namespace {

using namespace physics_test;

constexpr UserId kFloor = 1, kCrate = 2, kPusher = 3;

// One set of frozen axes with the two outcomes it should give. The name becomes part of the test's
// name.
struct FreezeCase {
  const char* name;
  FreezeFlags freeze;
  bool falls;         // y changes under gravity
  bool pushedAlongX;  // a kinematic pusher moves it
};

class FrozenAxes : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(FrozenAxes, HoldAgainstGravityAndPushes) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  const glm::vec3 start(0, 3, 0);
  const BodyId crate =
      world.createBody(boxDesc(kCrate, start, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic));
  world.setFreeze(crate, GetParam().freeze);
  // The pusher sits 0.2 off the crate's centre line in z, so its push would also turn a crate that
  // is free to rotate.
  const BodyId pusher =
      world.createBody(boxDesc(kPusher, {-3, 3, 0.2f}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic));
  for (int step = 1; step <= 100; ++step) {
    // The pusher travels from x = -3 to x = 2. Both boxes are 1 wide, so it reaches a crate still
    // at x = 0 when its centre is at -1, on step 40.
    world.setKinematicTarget(pusher, {-3 + step * 0.05f, 3, 0.2f}, glm::quat(1, 0, 0, 0));
    world.step(kStep_s);
  }
  const glm::vec3 p = world.position(crate);
  const FreezeFlags& f = GetParam().freeze;
  // Frozen axes hold exactly, not nearly.
  EXPECT_TRUE(!f.positionX || p.x == start.x) << p.x;
  // Written as "not frozen, or unchanged", so an axis that is free passes whatever its value.
  EXPECT_TRUE(!f.positionY || p.y == start.y) << p.y;
  EXPECT_TRUE(!f.positionZ || p.z == start.z) << p.z;
  // The rotation is compared only when all three turning axes are frozen, because turning about
  // one free axis would alter the whole quaternion.
  const bool turningFrozen = f.rotationX && f.rotationY && f.rotationZ;
  EXPECT_TRUE(!turningFrozen || world.rotation(crate) == glm::quat(1, 0, 0, 0));
  EXPECT_EQ(p.y < start.y - 1.0f, GetParam().falls);
  EXPECT_EQ(p.x > start.x + 0.5f, GetParam().pushedAlongX);
}

// The first three flags are the x, y and z positions. Holding y alone keeps the crate in the
// pusher's path, while holding x and z lets it drop straight down.
constexpr FreezeFlags kHoldHeight{false, true, false, true, true, true};
constexpr FreezeFlags kHoldGround{true, false, true, true, true, true};

INSTANTIATE_TEST_SUITE_P(Physics, FrozenAxes,
                         ::testing::Values(FreezeCase{"Everything", FreezeFlags::all(), false,
                                                      false},
                                           FreezeCase{"HeightAndTurning", kHoldHeight, false, true},
                                           FreezeCase{"GroundPlane", kHoldGround, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DynamicBodies, VelocityGravityAndDragFollowTheirSettings) {
  PhysicsWorld world;
  // Gravity points along -z to show that no direction is built in. After one second at 5 the
  // falling sphere must move at -5.
  world.setGravity({0, 0, -5});
  EXPECT_EQ(world.gravity(), glm::vec3(0, 0, -5));
  const BodyId falling = world.createBody(sphereDesc(10, {0, 0, 0}, 0.5f));
  const BodyId floating = world.createBody(sphereDesc(11, {5, 0, 0}, 0.5f));
  const BodyId sliding = world.createBody(sphereDesc(12, {10, 0, 0}, 0.5f));
  world.setUseGravity(floating, false);
  world.setUseGravity(sliding, false);
  world.setLinearVelocity(sliding, {4, 0, 0});
  // Each step divides the speed by 1 + 1 * 0.02, which leaves about 1.486 after 50 steps. The
  // continuous formula 4 / e would give 1.472, so the tolerance of 0.001 tells the two apart.
  world.setDrag(sliding, 1.0f, 0.0f);
  run(world, 50);  // one second
  EXPECT_NEAR(world.linearVelocity(falling).z, -5.0f, 1e-3f);
  // Exact comparison is meant: with gravity off and nothing touching it, the sphere must not drift
  // at all.
  EXPECT_EQ(world.linearVelocity(floating), glm::vec3(0.0f));
  EXPECT_EQ(world.position(floating), glm::vec3(5, 0, 0));
  // Drag 1 over 50 steps of 0.02 s: 4 / 1.02^50.
  EXPECT_NEAR(world.linearVelocity(sliding).x, 4.0f / std::pow(1.02f, 50.0f), 1e-3f);
}

// A description that createBody must refuse, with the name of its test.
struct BadDesc {
  const char* name;
  BodyDesc desc;
};

// A one-triangle mesh body. The arrays are static because the description refers to them after
// this function has returned, when it is kept as a test parameter.
BodyDesc withMesh(BodyKind kind) {
  static const glm::vec3 kVertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  static const std::uint32_t kIndices[] = {0, 1, 2};
  BodyDesc d;
  d.shape.kind = ShapeKind::Mesh;
  d.shape.vertices = kVertices;
  d.shape.indices = kIndices;
  d.kind = kind;
  d.userId = 77;
  return d;
}

BodyDesc badIndex() {
  static const glm::vec3 kVertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Index 3 is one past the last of three vertices. The body is static, so that the index is its
  // one defect and not the combination of mesh and moving body.
  static const std::uint32_t kIndices[] = {0, 1, 3};
  BodyDesc d = withMesh(BodyKind::Static);
  d.shape.vertices = kVertices;
  d.shape.indices = kIndices;
  return d;
}

// Applies one edit to a valid box, so that the edit alone explains a refusal. It takes a plain
// function pointer, which a lambda converts to only if it captures nothing.
BodyDesc edited(void (*edit)(BodyDesc&)) {
  BodyDesc d = boxDesc(77, {0, 0, 0}, {1, 1, 1});
  edit(d);
  return d;
}

class RejectedBodies : public ::testing::TestWithParam<BadDesc> {};

TEST_P(RejectedBodies, ThrowNamingTheColliderAndAddNothing) {
  PhysicsWorld world;
  try {
    world.createBody(GetParam().desc);
    // Reached when createBody returned normally. FAIL leaves the test by returning, not by
    // throwing, so the handler below does not catch it.
    FAIL() << "accepted";
  } catch (const PhysicsError& e) {
    // All the cases carry user id 77, and the message must name it so that the faulty collider can
    // be found.
    EXPECT_THAT(e.what(), ::testing::HasSubstr("userId 77"));
  }
  std::array<UserId, 4> out{};
  // A refusal must come before anything is added, or must undo it: a wide search around the origin
  // finds no body.
  EXPECT_EQ(world.overlapSphere({0, 0, 0}, 10.0f, kAllLayers, out, true), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RejectedBodies,
    ::testing::Values(BadDesc{"MovingMesh", withMesh(BodyKind::Kinematic)},
                      BadDesc{"MeshIndexPastEnd", badIndex()},
                      BadDesc{"FlatBox", edited([](BodyDesc& d) { d.shape.halfExtents.y = 0; })},
                      BadDesc{"NegativeRadius", edited([](BodyDesc& d) {
                                d.shape.kind = ShapeKind::Sphere;
                                d.shape.radius = -1;
                              })},
                      BadDesc{"LayerOutOfRange", edited([](BodyDesc& d) { d.layer = 32; })},
                      BadDesc{"MasslessDynamic", edited([](BodyDesc& d) {
                                // The body is made dynamic as well, because the mass is what the
                                // case tests and it matters for bodies moved by forces.
                                d.kind = BodyKind::Dynamic;
                                d.mass_kg = 0;
                              })}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Layers, PairsOnLayersThatDoNotMeetNeitherCollideNorTrigger) {
  PhysicsWorld world;
  addFloor(world, kFloor, 0);
  world.createBody(triggerDesc(20, {0, 2, 0}, {2, 0.5f, 2}, BodyKind::Static, 4));
  const BodyId ball = world.createBody(sphereDesc(21, {0, 4, 0}, 0.5f, BodyKind::Dynamic, 2));
  // Set after the bodies exist, so the rule has to apply to them too and not just to later ones.
  world.setLayersCollide(2, 4, false);
  world.setLayersCollide(0, 2, false);
  // Asked with the layers swapped: the setting belongs to the pair, not to an order. The next line
  // checks that a pair left alone still meets.
  EXPECT_FALSE(world.layersCollide(4, 2));
  EXPECT_TRUE(world.layersCollide(0, 4));
  EXPECT_THAT(run(world, 60), ::testing::IsEmpty());
  EXPECT_LT(world.position(ball).y, -1.0f) << "fell through the floor";
}

// Everything a level run touches: falling bodies, kinematic walkers, a trigger and the player.
std::vector<float> simulate() {
  PhysicsWorld world;
  addFloor(world, kFloor);
  world.createBody(triggerDesc(2, {0, 1, 4}, {2, 1, 2}));
  std::vector<BodyId> bodies;
  // Each box is shifted 0.3 sideways and 1.1 up from the last, so the pile lands unevenly and
  // gives the solver many contacts to order.
  for (int i = 0; i < 8; ++i)
    bodies.push_back(world.createBody(
        boxDesc(100 + i, {0.3f * i, 2.0f + 1.1f * i, 4}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic)));
  const BodyId walker =
      world.createBody(boxDesc(50, {-5, 0.5f, 4}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic));
  const CharacterId player = addPlayer(world, 60, {0, 0, -3});
  std::vector<float> trace;
  for (int step = 1; step <= 200; ++step) {
    world.setKinematicTarget(walker, {-5 + step * 0.05f, 0.5f, 4},
                             glm::angleAxis(step * 0.01f, glm::vec3(0, 1, 0)));
    world.move(player, {0.02f, -0.05f, 0.04f});
    world.step(kStep_s);
    // Packs both ids into one number, so box 103 in trigger 2 becomes 2103. These stay small
    // enough for a float to hold exactly, and a change in event order shows up in the trace.
    for (const ContactEvent& e : world.contactEvents()) trace.push_back(float(e.a * 1000 + e.b));
  }
  for (BodyId b : bodies) {
    const glm::vec3 p = world.position(b);
    const glm::quat q = world.rotation(b);
    trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  const glm::vec3 p = world.position(player);
  trace.insert(trace.end(), {p.x, p.y, p.z});
  return trace;
}

TEST(Determinism, IdenticalRunsMatchBitForBit) {
  const std::vector<float> first = simulate();
  const std::vector<float> second = simulate();
  // Must stop the test on a mismatch, since the comparison below reads the first run's length from
  // both buffers.
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes, not values, so even 0 against -0 counts as a difference.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace qv::bodies_test

#include "level/level_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/vocabulary.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/rigidbody.h"

namespace qv {

namespace {

// How far below the ground's top (y = 0) an object may be and still count as on the ground: a
// swimmer stands a little below it.
constexpr float kGroundTolerance_m = 1.0f;
// Put-back points keep this far from the edge, so the walls do not push the object straight out
// again.
constexpr float kEdgeMargin_m = 1.5f;

std::string where(const glm::vec3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

void LevelBounds::describe(FieldTableBuilder<LevelBounds>& t) {
  t.field("size", &LevelBounds::size, "metres, width and depth of the walkable ground")
      .field("floor", &LevelBounds::floor, "metres, the height below which a thing has fallen");
}

void LevelBounds::onStart() {
  watched_.clear();
  if (SceneObject* player = scene().findWithTag(Name(tags::kPlayer))) watch(*player);
  if (SceneObject* group = object().parent()) collect(*group);
}

void LevelBounds::collect(SceneObject& o) {
  if (o.getComponent<Rigidbody>() || o.getComponent<NavMeshAgent>()) watch(o);
  for (SceneObject* child : o.children()) collect(*child);
}

void LevelBounds::watch(SceneObject& o) {
  watched_.push_back({Ref<SceneObject>(&o), o.transform().position()});
}

bool LevelBounds::inside(const glm::vec3& p) const {
  return std::abs(p.x) <= size.x * 0.5f && std::abs(p.z) <= size.y * 0.5f;
}

void LevelBounds::onPhysicsStep() {
  for (Watched& w : watched_) {
    SceneObject* o = w.object.get();
    if (!o || !o->activeInHierarchy()) continue;
    const glm::vec3 p = o->transform().position();
    if (p.y < floor) {
      putBack(*o, p, w.lastOnGround, "fell below the level's floor");
    } else if (!inside(p)) {
      // A charging creature can shove a body into the edge's wall, where no ground is under it.
      putBack(*o, p, glm::vec3(p.x, w.lastOnGround.y, p.z), "was pushed past the level's edge");
    } else if (p.y >= -kGroundTolerance_m) {
      w.lastOnGround = p;
    }
  }
}

void LevelBounds::putBack(SceneObject& o, const glm::vec3& from, const glm::vec3& near,
                          std::string_view what) {
  const glm::vec2 half = glm::max(size * 0.5f - kEdgeMargin_m, glm::vec2(0.0f));
  const glm::vec3 to(std::clamp(near.x, -half.x, half.x), near.y,
                     std::clamp(near.z, -half.y, half.y));
  auto* body = o.getComponent<Rigidbody>();
  if (auto* controller = o.getComponent<CharacterController>()) {
    controller->teleport(to);
  } else if (body && !body->isKinematic) {
    body->setPosition(to);
  } else {
    // A kinematic body follows its transform, and an agent is warped to where its object moves.
    o.transform().setPosition(to);
  }
  // The fall's speed would carry it straight back down.
  if (body && !body->isKinematic) body->setVelocity(glm::vec3(0.0f));
  logWarning("BOUNDS", o.path() + " " + std::string(what) + " at " + where(from) +
                           "; put back on the ground at " + where(to));
}

}  // namespace qv

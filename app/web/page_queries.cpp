// What the page may ask of the running game, for its tests and benchmark: they tap where a
// player would, so they need to know where a control is and what the game has become.
#include "web/page_queries.h"

#include <emscripten.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/store/progress_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "run/game.h"

namespace qv {
namespace {

Game* inspected = nullptr;

SceneObject* objectAt(const char* path) {
  Scene* scene = inspected ? inspected->runtime().scene() : nullptr;
  return scene ? scene->findObject(path) : nullptr;
}

}  // namespace

void inspectFromPage(Game& game) {
  inspected = &game;
}

}  // namespace qv

extern "C" {

// The current scene's name, or "" before the first one.
EMSCRIPTEN_KEEPALIVE const char* qv_scene() {
  static std::string name;
  qv::Scene* scene = qv::inspected ? qv::inspected->runtime().scene() : nullptr;
  name = scene ? scene->name() : "";
  return name.c_str();
}

EMSCRIPTEN_KEEPALIVE int qv_pref(const char* key) {
  const qv::ProgressStore* store = qv::inspected ? qv::inspected->services().store : nullptr;
  return store ? store->getInt(key) : 0;
}

// Sets a progress key, as a script's prefs.set does: the benchmark opens level 9 with it.
EMSCRIPTEN_KEEPALIVE void qv_set_pref(const char* key, int value) {
  if (qv::ProgressStore* store = qv::inspected ? qv::inspected->services().store : nullptr) {
    store->setInt(key, value);
  }
}

// 1 when the object at the path is active in the hierarchy, 0 when not, -1 when there is none.
EMSCRIPTEN_KEEPALIVE int qv_active(const char* path) {
  const qv::SceneObject* object = qv::objectAt(path);
  return object ? (object->activeInHierarchy() ? 1 : 0) : -1;
}

EMSCRIPTEN_KEEPALIVE float qv_time_scale() {
  qv::Scene* scene = qv::inspected ? qv::inspected->runtime().scene() : nullptr;
  return scene ? scene->clock().timeScale : 0.0f;
}

// The object's world position written to `out` (x, y, z); 0 when there is no such object.
EMSCRIPTEN_KEEPALIVE int qv_position(const char* path, float* out) {
  const qv::SceneObject* object = qv::objectAt(path);
  if (!object) return 0;
  const glm::vec3 p = object->transform().position();
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
  return 1;
}

// The object's rectangle on the drawable as left, top, right, bottom in pixels from the top
// left, written to `out`; 0 when the object has no laid-out rectangle.
EMSCRIPTEN_KEEPALIVE int qv_rect(const char* path, float* out) {
  const qv::SceneObject* object = qv::objectAt(path);
  const auto* rect = object ? object->getComponent<qv::RectTransform>() : nullptr;
  if (!rect) return 0;
  const qv::ScreenRect& r = qv::inspected->services().ui->screenRect(*rect);
  const float height = qv::inspected->services().ui->screenSize().y;
  out[0] = r.min.x;
  out[1] = height - r.max.y;
  out[2] = r.max.x;
  out[3] = height - r.min.y;
  return 1;
}

}  // extern "C"

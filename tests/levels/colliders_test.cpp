#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/render/model.h"

namespace qv::test {
namespace {

using nlohmann::json;

std::filesystem::path sourceDir() {
  const char* root = std::getenv("QV_SOURCE_DIR");
  return root ? root : ".";
}

json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

const json* component(const json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (const json& c : o["components"]) {
    if (c.value("type", "") == type) return &c;
  }
  return nullptr;
}

glm::vec3 vec(const json& fields, const char* key, glm::vec3 fallback) {
  if (!fields.contains(key)) return fallback;
  const json& v = fields[key];
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// What the level content's solid objects are stopped by, checked against what is drawn: every
// object of a level with a model and a solid box fills its model's bounds (a creature's body, a
// house, a fence), or for a tree stands inside them at its trunk, so nothing walks through a
// drawn wall or stops at an invisible one.
class LevelColliders : public ::testing::Test {
 protected:
  void SetUp() override {
    const json kinds = readJson(sourceDir() / "assets/levels/kinds.json");
    for (const auto& [model, row] : kinds["props"].items()) {
      if (row.value("trunk", false)) trunks_.insert(model);
    }
    const json scene = readJson(sourceDir() / "assets/scenes/MainScene.json");
    for (const json& o : scene["objects"]) {
      if (o["name"] == "Levels") levels_ = o;
    }
    ASSERT_TRUE(levels_.is_object());
  }

  void check(const json& o, const std::string& path) {
    const json* mesh = component(o, "MeshRenderer");
    const json* box = component(o, "BoxCollider");
    const bool solid = box && box->contains("fields") && !(*box)["fields"].contains("isTrigger");
    if (mesh && solid) {
      const json& fields = (*box)["fields"];
      const std::string model = (*mesh)["fields"]["model"];
      const ModelDef* def = models_.find(model);
      ASSERT_NE(def, nullptr) << path << ": model " << model;
      const glm::vec3 scale = vec((*mesh)["fields"], "scale", glm::vec3(1.0f));
      const glm::vec3 lo = def->boundsMin * scale, hi = def->boundsMax * scale;
      const glm::vec3 size = vec(fields, "size", glm::vec3(1.0f));
      const glm::vec3 centre = vec(fields, "center", glm::vec3(0.0f));
      ++checked_;
      if (trunks_.count(model)) {
        // The crown overhangs; what stops a walker is the trunk, narrow and inside the drawing.
        EXPECT_LE(size.x, 0.5f) << path;
        EXPECT_LE(size.z, 0.5f) << path;
        EXPECT_GE(centre.x - size.x / 2, lo.x - kTolerance) << path;
        EXPECT_LE(centre.x + size.x / 2, hi.x + kTolerance) << path;
        EXPECT_GE(centre.z - size.z / 2, lo.z - kTolerance) << path;
        EXPECT_LE(centre.z + size.z / 2, hi.z + kTolerance) << path;
      } else {
        for (int a = 0; a < 3; ++a) {
          EXPECT_NEAR(centre[a] - size[a] / 2, lo[a], kTolerance) << path << " axis " << a;
          EXPECT_NEAR(centre[a] + size[a] / 2, hi[a], kTolerance) << path << " axis " << a;
        }
      }
    }
    if (!o.contains("children")) return;
    for (const json& c : o["children"]) check(c, path + "/" + c.value("name", ""));
  }

  static constexpr float kTolerance = 0.05f;  // metres
  ModelLibrary models_{sourceDir() / "assets/models"};
  std::set<std::string> trunks_;
  json levels_;
  int checked_ = 0;
};

TEST_F(LevelColliders, EverySolidObjectOfEveryLevelFillsWhatIsDrawn) {
  for (const json& level : levels_["children"]) check(level, "Levels/" + level.value("name", ""));
  // Every level has creatures and props: a walk that found none would prove nothing.
  EXPECT_GT(checked_, 200);
}

}  // namespace
}  // namespace qv::test

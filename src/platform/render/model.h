#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A model is data: a small tree of joints, each carrying a few primitives, in metres, with +Y
// up and +Z the way the creature faces. Files live in assets/models/NAME.json; the format is
// described in assets/models/README.md.
enum class Shape : std::uint8_t { Box, Sphere, Capsule, Cylinder, Cone };

// One primitive, placed in its joint's frame. `size` is the full extent on each axis (a sphere
// of size (1,1,1) has radius 0.5; a capsule or cylinder stands along Y).
struct ModelPart {
  Shape shape = Shape::Box;
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 color{1.0f};  // linear 0..1, from "#rrggbb" in the file
};

// A pivot the poses turn. Joints are stored parents first, so one pass from the front computes
// every joint's model-space transform.
struct ModelJoint {
  std::string name;
  int parent = -1;                             // index into ModelDef::joints, -1 for the root
  glm::vec3 offset{0.0f};                      // rest position in the parent's frame
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // rest rotation in the parent's frame
  std::vector<ModelPart> parts;
};

// How the poses move a model: which joint names they look for.
enum class Rig : std::uint8_t {
  Static,     // buildings, props, terrain: never posed
  Quadruped,  // body, neck, head, jaw, tail, leg_fl, leg_fr, leg_bl, leg_br (+ optional trunk)
  Biped,      // body, head, arm_l, arm_r, leg_l, leg_r
};

enum class Material : std::uint8_t {
  Opaque,
  Water,  // translucent, with a moving sheen
};

struct ModelDef {
  std::string name;
  Rig rig = Rig::Static;
  Material material = Material::Opaque;
  float stride_m = 1.0f;  // ground covered by one full leg cycle; paces walks and runs
  std::vector<ModelJoint> joints;
  glm::vec3 boundsMin{0.0f};  // over every part at rest, model space
  glm::vec3 boundsMax{0.0f};

  int jointIndex(std::string_view jointName) const;  // -1 when the model has no such joint
};

// Reads one model file. On bad content returns nothing and sets `error` to
// "file: /json/pointer: what is wrong", like the scene loader.
std::optional<ModelDef> loadModelFile(const std::filesystem::path& file, std::string& error);

// Every model under a folder, loaded on first use and kept; ids are stable for the run.
class ModelLibrary {
 public:
  explicit ModelLibrary(std::filesystem::path folder);
  // Nullptr for an unknown or broken model; the reason is logged once per name.
  const ModelDef* find(std::string_view name);
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::vector<std::pair<std::string, std::unique_ptr<ModelDef>>> models_;
};

}  // namespace qv

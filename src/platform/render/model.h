#pragma once

#include <array>
#include <cstddef>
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
// up and +Z the way the creature faces (so its left is +X). The origin is on the ground under
// the creature's centre. Files live in assets/models/NAME.json; the format is described in
// assets/models/README.md.
enum class Shape : std::uint8_t { Box, Sphere, Capsule, Cylinder, Cone };

// One primitive, placed in its joint's frame. `size` is the full extent on each axis (a sphere
// of size (1,1,1) has radius 0.5; a capsule, cylinder or cone stands along Y, the cone's tip at
// +Y; a capsule's caps are half-spheres of diameter size.x within its height size.y).
struct ModelPart {
  Shape shape = Shape::Box;
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 color{1.0f};  // "#rrggbb" divided by 255, no gamma curve applied
};

// What the poses do with a joint, found from its name once at load so that posing compares no
// names. The names are listed in assets/models/README.md.
enum class JointRole : std::uint8_t {
  None,  // moved only with its parent
  Body,
  Neck,
  Head,
  Jaw,
  Tail,
  TailTip,
  Trunk,
  TrunkTip,
  EarL,
  EarR,
  LegFL,  // quadruped legs, upper and lower (the lower one bends at the knee or hock)
  LegFR,
  LegBL,
  LegBR,
  LegFLLow,
  LegFRLow,
  LegBLLow,
  LegBRLow,
  ArmL,  // biped limbs
  ArmR,
  LegL,
  LegR,
  LegLLow,
  LegRLow,
};

// A pivot the poses turn. Joints are stored parents first, so one pass from the front computes
// every joint's model-space transform.
struct ModelJoint {
  std::string name;
  JointRole role = JointRole::None;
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
  // Measured at load for the poses: the hip's height over the ground (a leg's reach), the body
  // joint's height, and the half-width of everything but the legs (how high the body lies once
  // fallen onto its side).
  float legLength_m = 0.0f;
  float bodyHeight_m = 0.0f;
  float bodyHalfWidth_m = 0.0f;
  // How far the neck pitches to bring the head down to grazing height: a giraffe's long neck
  // swings far, a crocodile's barely.
  float headDown_deg = 0.0f;

  int jointIndex(std::string_view jointName) const;  // -1 when the model has no such joint
};

// Each posed joint takes three rows of the renderer's joint block, and OpenGL ES 3.0 promises
// a block of 16 KB (1024 rows) at least: 256 joints bind on any GPU with room to spare. The
// shipped animals have under 20 joints and 100 parts; a part costs its triangles every frame.
inline constexpr std::size_t kMaxModelJoints = 256;
inline constexpr std::size_t kMaxModelParts = 512;

// Reads one model file. On bad content returns nothing and sets `error` to
// "file: /json/pointer: what is wrong", like the scene loader.
std::optional<ModelDef> loadModelFile(const std::filesystem::path& file, std::string& error);

// The same from text already in memory; `label` names it in errors.
std::optional<ModelDef> loadModelText(std::string_view text, std::string_view label,
                                      std::string name, std::string& error);

// Every model under a folder, loaded on first use and kept; pointers stay valid for the run.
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

/*
 * Turns a model's JSON text into a checked ModelDef, giving up on the whole model at the first
 * fault. loadModelFile reads the text and hands it to loadModelText, which runs a Reader over the
 * root object; the Reader fills the ModelDef in place, joint by joint, and measureModel runs only
 * once that has succeeded. The rig has to be known before any joint is read, since a joint's role
 * depends on it. Code following a refuse call relies on that call not returning.
 */
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/core/json_text.h"
#include "platform/core/transform.h"
#include "platform/render/model.h"
#include "platform/render/model_rig.h"

namespace qv {
namespace {

using nlohmann::json;

// Deeper trees than this are a broken file, not a creature; it also bounds the recursion.
constexpr int kMaxDepth = 64;
// Generous limits that no sane model reaches: a whole village block is under 100 m.
constexpr float kMaxCoordinate_m = 1000.0f;
// Ten full turns either way.
constexpr float kMaxRotation_deg = 3600.0f;
constexpr float kMaxStride_m = 100.0f;

glm::quat rotation(const json& j, const std::string& pointer) {
  return quatFromEulerDegrees(readVec3(j, pointer, -kMaxRotation_deg, kMaxRotation_deg));
}

// Gives -1 for a character that is no hex digit, which lets color() refuse it; both letter cases
// are accepted, so 'b' and 'B' are 11.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Channel k sits at characters 1 + 2k and 2 + 2k, after the '#'. "#ff8000" gives 255, 128 and 0,
// stored as 1.0, about 0.502 and 0.0.
glm::vec3 color(const json& j, const std::string& pointer) {
  if (!j.is_string()) refuseAt(pointer, "expected a colour \"#rrggbb\"");
  const std::string& s = j.get_ref<const std::string&>();
  if (s.size() != 7 || s[0] != '#') refuseAt(pointer, "expected a colour \"#rrggbb\"");
  glm::vec3 c;
  for (int k = 0; k < 3; ++k) {
    const int hi = hexDigit(s[1 + 2 * k]);
    const int lo = hexDigit(s[2 + 2 * k]);
    if (hi < 0 || lo < 0) refuseAt(pointer, "expected a colour \"#rrggbb\"");
    c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return c;
}

// A row pairs the word used in the file with its enum value. readNamed hands back the matching
// row, from which the caller takes the value; the rig and material tables work the same way.
struct ShapeName {
  std::string_view name;
  Shape shape;
};
constexpr ShapeName kShapes[] = {{"box", Shape::Box},
                                 {"sphere", Shape::Sphere},
                                 {"capsule", Shape::Capsule},
                                 {"cylinder", Shape::Cylinder},
                                 {"cone", Shape::Cone}};

struct RigName {
  std::string_view name;
  Rig rig;
};
constexpr RigName kRigs[] = {
    {"static", Rig::Static}, {"quadruped", Rig::Quadruped}, {"biped", Rig::Biped}};

struct MaterialName {
  std::string_view name;
  Material material;
};
constexpr MaterialName kMaterials[] = {{"opaque", Material::Opaque}, {"water", Material::Water}};

// Shape and size are required; offset, rotation and colour keep ModelPart's defaults when their
// keys are absent.
ModelPart readPart(const json& p, const std::string& pointer) {
  expectObject(p, pointer);
  knownKeys(p, pointer, {"shape", "size", "at", "rot", "color"});
  ModelPart part;
  const std::string shapeAt = jsonChild(pointer, "shape");
  part.shape = readNamed(kShapes, requiredKey(p, pointer, "shape"), shapeAt, "shape").shape;
  const std::string sizeAt = jsonChild(pointer, "size");
  part.size = readVec3(requiredKey(p, pointer, "size"), sizeAt, 0.0f, kMaxCoordinate_m);
  // The range given to readVec3 starts at 0, so a flat part is refused here, with the pointer
  // naming the axis at fault: index 1 for a zero height.
  for (size_t k = 0; k < 3; ++k) {
    if (part.size[static_cast<int>(k)] <= 0.0f) {
      refuseAt(jsonChild(sizeAt, k), "a size must be above 0");
    }
  }
  if (const json* at = optionalKey(p, "at")) {
    part.offset = readVec3(*at, jsonChild(pointer, "at"), -kMaxCoordinate_m, kMaxCoordinate_m);
  }
  if (const json* rot = optionalKey(p, "rot"))
    part.rotation = rotation(*rot, jsonChild(pointer, "rot"));
  if (const json* c = optionalKey(p, "color")) part.color = color(*c, jsonChild(pointer, "color"));
  return part;
}

// Serves one model only: the names seen and the part count build up over the whole joint tree and
// are never reset.
class Reader {
 public:
  explicit Reader(ModelDef& model) : model_(model) {}

  void read(const json& root) {
    expectObject(root, "");
    // Keys may come in any order, so the root is only remembered here and read after the loop.
    // Read at once, a "root" ahead of "rig" would get its roles from the default Static rig.
    const json* rootJoint = nullptr;
    bool hasRig = false;
    for (const auto& [key, value] : root.items()) {
      const std::string at = jsonChild("", key);
      if (key == "rig") {
        model_.rig = readNamed(kRigs, value, at, "rig").rig;
        hasRig = true;
      } else if (key == "material") {
        model_.material = readNamed(kMaterials, value, at, "material").material;
      } else if (key == "stride") {
        model_.stride_m = readNumber(value, at, 0.0f, kMaxStride_m);
        if (model_.stride_m <= 0.0f) refuseAt(at, "a stride must be above 0");
      } else if (key == "root") {
        rootJoint = &value;
      } else {
        refuseUnknownKey(at);
      }
    }
    if (!hasRig) refuseMissing("", "rig");
    if (!rootJoint) refuseMissing("", "root");
    readJoint(*rootJoint, "/root", -1, 1);
    // Checked last, because a required joint may sit anywhere in the tree.
    for (JointRole role : requiredRoles(model_.rig)) {
      if (!hasRole(role)) {
        refuseAt("/root", "a " + std::string(rigName(model_.rig)) + " needs a joint named \"" +
                              std::string(roleName(role)) + "\"");
      }
    }
  }

 private:
  // Reads one joint and then its subtree, depth first. A root with children A and B, where A has a
  // child C, is stored as root 0, A 1, C 2, B 3, so a parent's index is lower than its children's,
  // as posing in one pass needs.
  void readJoint(const json& j, const std::string& pointer, int parent, int depth) {
    // The root is depth 1, so 64 levels are accepted and the 65th is refused.
    if (depth > kMaxDepth) {
      refuseAt(pointer, "joints nested deeper than " + std::to_string(kMaxDepth));
    }
    expectObject(j, pointer);
    if (model_.joints.size() == kMaxModelJoints) {
      refuseAt(pointer, "more than " + std::to_string(kMaxModelJoints) +
                            " joints, the most the renderer binds");
    }
    // The slot is taken before anything below is read, which fixes the index the children will use
    // as their parent. The joint itself is built in a local and moved into the slot when complete.
    const int index = static_cast<int>(model_.joints.size());
    model_.joints.emplace_back();
    ModelJoint joint;
    joint.parent = parent;
    const json* children = nullptr;
    bool hasName = false;
    for (const auto& [key, value] : j.items()) {
      const std::string at = jsonChild(pointer, key);
      if (key == "joint") {
        joint.name = readString(value, at);
        if (joint.name.empty()) refuseAt(at, "a joint needs a non-empty name");
        // insert reports false for a name already present. Names are unique across the whole
        // model, so jointIndex can have only one match.
        if (!names_.insert(joint.name).second) {
          refuseAt(at, "\"" + joint.name + "\" names another joint already");
        }
        joint.role = roleForName(model_.rig, joint.name);
        hasName = true;
      } else if (key == "at") {
        joint.offset = readVec3(value, at, -kMaxCoordinate_m, kMaxCoordinate_m);
      } else if (key == "rot") {
        joint.rotation = rotation(value, at);
      } else if (key == "parts") {
        expectArray(value, at);
        for (size_t i = 0; i < value.size(); ++i) {
          // Counts parts over all joints, not per joint: the 512th is kept and the 513th refused.
          if (++parts_ > kMaxModelParts) {
            refuseAt(jsonChild(at, i),
                     "more than " + std::to_string(kMaxModelParts) + " parts in one model");
          }
          joint.parts.push_back(readPart(value[i], jsonChild(at, i)));
        }
      } else if (key == "children") {
        expectArray(value, at);
        // Kept for later: the recursion appends to the joints vector, and should start only after
        // this joint is complete and stored.
        children = &value;
      } else {
        refuseUnknownKey(at);
      }
    }
    if (!hasName) refuseMissing(pointer, "joint");
    model_.joints[index] = std::move(joint);
    if (!children) return;
    for (size_t i = 0; i < children->size(); ++i) {
      readJoint((*children)[i], jsonChild(pointer + "/children", i), index, depth + 1);
    }
  }

  bool hasRole(JointRole role) const {
    for (const ModelJoint& joint : model_.joints) {
      if (joint.role == role) return true;
    }
    return false;
  }

  ModelDef& model_;
  std::unordered_set<std::string> names_;
  std::size_t parts_ = 0;
};

}  // namespace

// A linear search comparing strings; code that runs often should go by JointRole or keep the
// index.
int ModelDef::jointIndex(std::string_view jointName) const {
  for (size_t i = 0; i < joints.size(); ++i) {
    if (joints[i].name == jointName) return static_cast<int>(i);
  }
  return -1;
}

std::optional<ModelDef> loadModelText(std::string_view text, std::string_view label,
                                      std::string name, std::string& error) {
  ModelDef model;
  model.name = std::move(name);
  // The Reader lives only for this call and writes straight into `model`. After a failure that may
  // be half filled, so it is dropped and not measured.
  if (!readJsonContent(text, label, error, [&](const json& root) { Reader(model).read(root); })) {
    return std::nullopt;
  }
  measureModel(model);
  return model;
}

std::optional<ModelDef> loadModelFile(const std::filesystem::path& file, std::string& error) {
  const auto text = readContentFile(file, file.string(), error);
  if (!text) return std::nullopt;
  // The full path labels errors, while the model's name is the file name without its last
  // extension: "cow.json" becomes "cow".
  return loadModelText(*text, file.string(), file.stem().string(), error);
}

}  // namespace qv

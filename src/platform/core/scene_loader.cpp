/*
 * Turns scene JSON into a Scene in two passes over one parsed document. The first walks the object
 * tree depth first, creating objects and components and applying their plain settings, while each
 * component's field block is only queued. The second loads the queued blocks, so a field can refer
 * to an object that appears later in the text. Problems travel as a thrown JsonProblem from any
 * depth to loadSceneText, which turns it into the error string and drops the partly built scene.
 * The queue and the sibling-name sets point into the parsed JSON, so it must outlive the Builder.
 */
#include "platform/core/scene_loader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/json_text.h"

namespace qv {
namespace {

using nlohmann::json;

const char* typeName(const json& j) {
  return j.type_name();
}

// Fields of a component wait for the second pass, when every object exists to be referred to.
struct PendingFields {
  // Stays valid while more components are added, because the scene holds each one through its own
  // unique_ptr.
  Component* component;
  // Points into the parsed document, which must neither change nor go away before the second pass.
  const json* fields;
  // JSON pointer of the fields block, kept because the second pass no longer knows its place in
  // the tree.
  std::string pointer;
};

// Serves one document: the queue and the name sets are filled as it builds and are not cleared.
// The code after each refuseAt call relies on that call not returning.
class Builder {
 public:
  explicit Builder(Scene& scene) : scene_(scene) {}

  // Checks the top level before creating anything: the root must be an object whose single key is
  // "objects".
  void build(const json& root) {
    if (!root.is_object()) refuseAt("", std::string("expected an object, found ") + typeName(root));
    for (const auto& [key, value] : root.items()) {
      if (key != "objects") refuseAt("/" + jsonPointerToken(key), "unknown key");
    }
    auto it = root.find("objects");
    if (it == root.end()) refuseAt("", "missing \"objects\"");
    // Root objects have a null parent and count as depth 1.
    buildChildren(*it, "/objects", nullptr, 1);
    // Runs after the whole tree is built but before begin(), so components have their field values
    // when the scene creates and starts them.
    for (const PendingFields& p : pending_) loadFields(p);
  }

 private:
  // Recurses with buildObject, extending the pointer at each step: the third child of the first
  // root object is at "/objects/0/children/2".
  void buildChildren(const json& list, const std::string& pointer, SceneObject* parent, int depth) {
    if (!list.is_array()) refuseAt(pointer, "expected an array of objects");
    // Tested before descending, so the recursion itself is bounded: a list at depth 200 is built,
    // one at 201 is refused.
    if (depth > kMaxSceneDepth) {
      refuseAt(pointer, "objects nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");
    }
    for (size_t i = 0; i < list.size(); ++i) {
      buildObject(list[i], pointer + "/" + std::to_string(i), parent, depth);
    }
  }

  static glm::vec3 vec3(const json& j, const std::string& pointer) {
    if (!j.is_array() || j.size() != 3) refuseAt(pointer, "expected an array of 3 numbers");
    glm::vec3 v;
    for (int k = 0; k < 3; ++k) {
      const std::string at = pointer + "/" + std::to_string(k);
      if (!j[k].is_number()) refuseAt(at, "expected a number");
      // A JSON number is a double and may not fit a float: 1e39 is a valid number but is refused
      // here.
      const std::optional<float> number = finiteFloat(j[k]);
      if (!number) refuseAt(at, "number beyond the 32-bit float range");
      v[k] = *number;
    }
    return v;
  }

  // Creates the object first, then applies its keys, then its components, and its children last,
  // so a parent's components are added to the scene before those of its descendants.
  void buildObject(const json& o, const std::string& pointer, SceneObject* parent, int depth) {
    if (!o.is_object()) refuseAt(pointer, "expected an object");
    auto nameIt = o.find("name");
    if (nameIt == o.end() || !nameIt->is_string() ||
        nameIt->get_ref<const std::string&>().empty()) {
      refuseAt(pointer + "/name", "every object needs a non-empty name");
    }
    const std::string& name = nameIt->get_ref<const std::string&>();
    // Paths join names with '/', so an object named "a/b" could not be told from a child b of a.
    if (name.find('/') != std::string::npos)
      refuseAt(pointer + "/name", "a name may not contain '/'");
    // insert reports false for a repeat under the same parent; the same name under different
    // parents is accepted. Root objects share the set under the null key. The set stores views of
    // the JSON strings, not copies.
    if (!siblingNames_[parent].insert(name).second) {
      refuseAt(pointer + "/name", "\"" + name + "\" is already the name of a sibling");
    }
    SceneObject& obj = scene_.createObject(name, parent);
    const json* children = nullptr;
    const json* components = nullptr;
    for (const auto& [key, value] : o.items()) {
      const std::string at = pointer + "/" + jsonPointerToken(key);
      // Already handled above; the empty branch keeps the key from being refused as unknown.
      if (key == "name") {
      } else if (key == "tag") {
        if (!value.is_string()) refuseAt(at, "expected a string");
        obj.setTag(value.get<std::string>());
      } else if (key == "layer") {
        // The integer test comes first, so 3.0 or "3" is refused before any conversion, and the
        // range is checked at 64 bits before narrowing to int.
        if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 31) {
          refuseAt(at, "expected a layer number from 0 to 31");
        }
        obj.setLayer(value.get<int>());
      } else if (key == "active") {
        if (!value.is_boolean()) refuseAt(at, "expected true or false");
        // The scene has not begun, so this just records the flag; no component is called.
        obj.setActive(value.get<bool>());
      } else if (key == "position") {
        obj.transform().setLocalPosition(vec3(value, at));
      } else if (key == "rotation") {
        obj.transform().setLocalRotation(quatFromEulerDegrees(vec3(value, at)));
      } else if (key == "scale") {
        obj.transform().setLocalScale(vec3(value, at));
      } else if (key == "components") {
        // Only remembered here, so the order of keys in the file does not decide whether
        // components or children are built first.
        components = &value;
      } else if (key == "children") {
        children = &value;
      } else {
        refuseAt(at, "unknown key");
      }
    }
    if (components) buildComponents(*components, pointer + "/components", obj);
    if (children) buildChildren(*children, pointer + "/children", &obj, depth + 1);
  }

  // Adds components in list order. The type is resolved before the other keys are read, since a
  // component must exist before it can be enabled or given fields.
  void buildComponents(const json& list, const std::string& pointer, SceneObject& obj) {
    if (!list.is_array()) refuseAt(pointer, "expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      const std::string at = pointer + "/" + std::to_string(i);
      if (!c.is_object()) refuseAt(at, "expected an object");
      auto typeIt = c.find("type");
      if (typeIt == c.end() || !typeIt->is_string())
        refuseAt(at + "/type", "missing component type");
      // This local hides the typeName function above for the rest of the loop body.
      const std::string& typeName = typeIt->get_ref<const std::string&>();
      const ComponentType* type = componentRegistry().find(typeName);
      if (!type) refuseAt(at + "/type", "unknown component type \"" + typeName + "\"");
      Component& component = scene_.addComponent(obj, *type);
      for (const auto& [key, value] : c.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          if (!value.is_boolean()) refuseAt(at + "/enabled", "expected true or false");
          component.setEnabled(value.get<bool>());
        } else if (key == "fields") {
          if (!value.is_object()) refuseAt(at + "/fields", "expected an object of field values");
          // Queued even if no field refers to an object, so all fields take the same route.
          pending_.push_back({&component, &value, at + "/fields"});
        } else {
          refuseAt(at + "/" + jsonPointerToken(key), "unknown key");
        }
      }
    }
  }

  // Looks each key up in the component type's field table and lets that entry convert the value.
  // The scene is passed along as the resolver for object paths.
  void loadFields(const PendingFields& p) {
    const ComponentType& type = p.component->type();
    for (const auto& [key, value] : p.fields->items()) {
      const std::string at = p.pointer + "/" + jsonPointerToken(key);
      const FieldAccess* field = type.fields().field(key);
      if (!field) refuseAt(at, type.name() + " has no field \"" + key + "\"");
      try {
        field->load(*p.component, value, scene_);
      } catch (const FieldError& e) {
        // The field reports its position relative to its own value, so the two parts joined give
        // the full pointer.
        refuseAt(at + e.where, e.what);
      } catch (const json::exception&) {
        // A conversion error from the JSON library carries no pointer, so it is reported at the
        // field as a whole.
        refuseAt(at, "not a value " + type.name() + " can take here");
      }
    }
  }

  Scene& scene_;
  std::vector<PendingFields> pending_;
  // Paths name objects, so sibling names must be unique.
  std::unordered_map<const SceneObject*, std::unordered_set<std::string_view>> siblingNames_;
};

}  // namespace

// Writes error only on failure, when it returns null. The label just names the source in messages,
// so text that came from no file can be loaded too.
std::unique_ptr<Scene> loadSceneText(std::string_view text, std::string_view label,
                                     std::string sceneName, const Clock& clock, Services* services,
                                     std::string& error) {
  JsonProblem problem;
  const std::optional<json> root = parseJsonText(text, problem);
  if (!root) {
    error = std::string(label) + ": " + problem.pointer + ": " + problem.what;
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(std::move(sceneName), clock, services);
  try {
    // The temporary Builder dies at the end of this statement, while root, which it points into,
    // is still alive.
    Builder(*scene).build(*root);
  } catch (const JsonProblem& f) {
    error = std::string(label) + ": " + f.pointer + ": " + f.what;
    // Returning destroys the scene with whatever was built so far.
    return nullptr;
  }
  return scene;
}

std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file, std::string sceneName,
                                     const Clock& clock, Services* services, std::string& error) {
  // Binary mode hands the parser the file's bytes without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // There is no document to point into yet, so "/" fills the pointer's place in the message.
    error = file.string() + ": /: cannot be read";
    return nullptr;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return loadSceneText(buffer.str(), file.string(), std::move(sceneName), clock, services, error);
}

}  // namespace qv

/*
 * Turns JSON text into a scene in two passes. The first walks the object tree depth first,
 * creating each object, setting its own properties, then adding its components and its children.
 * The second loads component fields, which may refer to objects that come later in the document.
 * Problems are located by a JSON pointer that grows along the walk. The builder keeps pointers
 * into the parsed document, so both passes run inside the callback that receives it.
 */
#include "platform/core/scene_loader.h"

#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/json_text.h"

namespace qv {
namespace {

using nlohmann::json;

// Fields of a component wait for the second pass, when every object exists to be referred to.
struct PendingFields {
  // The scene holds each component by unique_ptr, so this address stays good while more are added.
  // The fields pointer lasts only as long as the parsed document.
  Component* component;
  const json* fields;
  std::string pointer;
};

class Builder {
 public:
  explicit Builder(Scene& scene) : scene_(scene) {}

  void build(const json& root) {
    expectObject(root, "");
    knownKeys(root, "", {"objects"});
    buildChildren(requiredKey(root, "", "objects"), "/objects", nullptr, 1);
    for (const PendingFields& p : pending_) loadFields(p);
  }

 private:
  void buildChildren(const json& list, const std::string& pointer, SceneObject* parent, int depth) {
    expectArray(list, pointer);
    // The root list is at depth 1, so a list at depth 200 is accepted, while the children list of
    // an object in it, at 201, is refused even when empty. This check is what bounds the
    // recursion.
    if (depth > kMaxSceneDepth) {
      refuseAt(pointer, "objects nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");
    }
    for (size_t i = 0; i < list.size(); ++i) {
      buildObject(list[i], jsonChild(pointer, i), parent, depth);
    }
  }

  void buildObject(const json& o, const std::string& pointer, SceneObject* parent, int depth) {
    expectObject(o, pointer);
    auto nameIt = o.find("name");
    if (nameIt == o.end() || !nameIt->is_string() ||
        nameIt->get_ref<const std::string&>().empty()) {
      refuseAt(pointer + "/name", "every object needs a non-empty name");
    }
    const std::string& name = nameIt->get_ref<const std::string&>();
    if (name.find('/') != std::string::npos)
      refuseAt(pointer + "/name", "a name may not contain '/'");
    // Names are kept per parent, with nullptr standing for the roots, so a/gun and b/gun can
    // coexist but two guns under a cannot. The stored views refer to strings inside the document,
    // not to copies.
    if (!siblingNames_[parent].insert(name).second) {
      refuseAt(pointer + "/name", "\"" + name + "\" is already the name of a sibling");
    }
    SceneObject& obj = scene_.createObject(name, parent);
    // Held back until the loop ends: whatever the key order, the object's own flags and transform
    // are set first, and its components are added before those of its children.
    const json* children = nullptr;
    const json* components = nullptr;
    for (const auto& [key, value] : o.items()) {
      const std::string at = jsonChild(pointer, key);
      if (key == "name") {
      } else if (key == "tag") {
        obj.setTag(readString(value, at));
      } else if (key == "layer") {
        // The range is tested in 64 bits before narrowing to int, so 4294967296 is refused instead
        // of becoming 0. The literal 3.0 is refused too, because the library parses it as a
        // floating-point number.
        if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 31) {
          refuseAt(at, "expected a layer number from 0 to 31");
        }
        obj.setLayer(value.get<int>());
      } else if (key == "active") {
        obj.setActive(readBool(value, at));
      } else if (key == "position") {
        obj.transform().setLocalPosition(readVec3(value, at));
      } else if (key == "rotation") {
        obj.transform().setLocalRotation(quatFromEulerDegrees(readVec3(value, at)));
      } else if (key == "scale") {
        obj.transform().setLocalScale(readVec3(value, at));
      } else if (key == "components") {
        components = &value;
      } else if (key == "children") {
        children = &value;
      } else {
        refuseUnknownKey(at);
      }
    }
    if (components) buildComponents(*components, pointer + "/components", obj);
    if (children) buildChildren(*children, pointer + "/children", &obj, depth + 1);
  }

  void buildComponents(const json& list, const std::string& pointer, SceneObject& obj) {
    expectArray(list, pointer);
    for (size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      const std::string at = jsonChild(pointer, i);
      expectObject(c, at);
      const std::string& typeName = readString(requiredKey(c, at, "type"), at + "/type");
      const ComponentType* type = componentRegistry().find(typeName);
      if (!type) refuseAt(at + "/type", "unknown component type \"" + typeName + "\"");
      Component& component = scene_.addComponent(obj, *type);
      for (const auto& [key, value] : c.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          component.setEnabled(readBool(value, at + "/enabled"));
        } else if (key == "fields") {
          expectObject(value, at + "/fields");
          pending_.push_back({&component, &value, at + "/fields"});
        } else {
          refuseUnknownKey(jsonChild(at, key));
        }
      }
    }
  }

  // The scene is passed along to resolve references to objects. A FieldError brings its own
  // pointer suffix, which is appended to the field's pointer to locate the problem inside a nested
  // value.
  void loadFields(const PendingFields& p) {
    const ComponentType& type = p.component->type();
    for (const auto& [key, value] : p.fields->items()) {
      const std::string at = jsonChild(p.pointer, key);
      const FieldAccess* field = type.fields().field(key);
      if (!field) refuseAt(at, type.name() + " has no field \"" + key + "\"");
      try {
        field->load(*p.component, value, scene_);
      } catch (const FieldError& e) {
        refuseAt(at + e.where, e.what);
      } catch (const json::exception&) {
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

// The scene is built in place and dropped on failure, taking the objects made so far with it.
std::unique_ptr<Scene> loadSceneText(std::string_view text, std::string_view label,
                                     std::string sceneName, const Clock& clock, Services* services,
                                     std::string& error) {
  auto scene = std::make_unique<Scene>(std::move(sceneName), clock, services);
  if (!readJsonContent(text, label, error,
                       [&](const json& root) { Builder(*scene).build(root); })) {
    return nullptr;
  }
  return scene;
}

std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file, std::string sceneName,
                                     const Clock& clock, Services* services, std::string& error) {
  const auto text = readContentFile(file, file.string(), error);
  if (!text) return nullptr;
  return loadSceneText(*text, file.string(), std::move(sceneName), clock, services, error);
}

}  // namespace qv

#include "platform/animation/controller_library.h"

#include <utility>

namespace qv {
namespace {

// Asset names are plain file stems; anything that could walk out of the folder is refused.
bool isAssetName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

}  // namespace

ControllerLibrary::ControllerLibrary(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

ControllerLoad ControllerLibrary::get(std::string_view name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return {it->second, {}};
  if (!isAssetName(name)) {
    return {nullptr, "animators: \"" + std::string(name) + "\": not a controller name"};
  }
  ControllerLoad load = loadControllerFile(directory_ / (std::string(name) + ".json"));
  if (load.controller) loaded_.emplace(std::string(name), load.controller);
  return load;
}

}  // namespace qv

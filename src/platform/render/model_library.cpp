/*
 * Loads models by name on first request and remembers the outcome, failures included.
 */
#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/model.h"

namespace qv {
namespace {

// Names come from scene files: keep them to plain file names inside the folder.
bool isModelName(std::string_view name) {
  // Upper case, dots and slashes all fail, so "Sand" or "a/b" is refused before any path is built.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

ModelLibrary::ModelLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

// A failed name is stored with a null pointer, so it is neither read nor logged again. Each model
// sits in its own allocation, so growth of models_ leaves returned pointers valid.
const ModelDef* ModelLibrary::find(std::string_view name) {
  for (const auto& [known, model] : models_) {
    if (known == name) return model.get();
  }
  std::unique_ptr<ModelDef> loaded;
  if (!isModelName(name)) {
    logWarning("MODEL", "\"" + std::string(name) +
                            "\" is not a model name (lower-case letters, digits, '_' and '-')");
  } else {
    std::string error;
    if (auto model = loadModelFile(folder_ / (std::string(name) + ".json"), error)) {
      loaded = std::make_unique<ModelDef>(std::move(*model));
    } else {
      logWarning("MODEL", error);
    }
  }
  models_.emplace_back(std::string(name), std::move(loaded));
  return models_.back().second.get();
}

}  // namespace qv

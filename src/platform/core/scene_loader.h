#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/scene.h"

namespace qv {

// Object trees deeper than this are refused: a scene is a few levels deep, and the engine walks
// its trees recursively.
inline constexpr int kMaxSceneDepth = 200;

// Builds a scene from its JSON file: objects (name, tag, layer, active, position, rotation in
// Euler degrees, scale, components, children) and each component's fields under their table
// names. The file is refused whole at its first problem, reported as
// "file: /json/pointer: what is wrong"; nothing is half-loaded. The scene is returned unbegun.
std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file, std::string sceneName,
                                     const Clock& clock, Services* services, std::string& error);
std::unique_ptr<Scene> loadSceneText(std::string_view text, std::string_view label,
                                     std::string sceneName, const Clock& clock, Services* services,
                                     std::string& error);

}  // namespace qv

#pragma once

#include <glm/vec2.hpp>

#include "platform/core/field_codec.h"

namespace qv {

// Layout fields (anchors, pivots, offsets, resolutions) are 2-vectors: [x, y] in scene files,
// "x y", "x,y" or "(x, y)" on the console, printed as "(x, y)" like the other vectors.
template <>
struct FieldCodec<glm::vec2> {
  static void load(glm::vec2& out, const nlohmann::json& in, const ObjectResolver& objects);
  static std::string format(const glm::vec2& value);
  static bool parse(glm::vec2& out, std::string_view text, const ObjectResolver& objects);
};

}  // namespace qv

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv {

// What a sprite name in an Image (or a marker) stands for. Names are "KIND:ARG":
//   icon:NAME      a Font Awesome glyph from the icon table (icon:pause, icon:lock)
//   model:NAME     a picture of a model, rendered by the 3D renderer (model:player_wolf)
//   backdrop:NAME  a full-screen sky gradient with hills (backdrop:day, dusk, night, savanna)
//   shape:NAME     a drawn shape in the image's colour: rounded, circle, pill, card, ring
// An empty name draws the image's colour as a plain rectangle. Other names are looked up in
// the sprite table (assets/ui/sprites.json), which maps the names gameplay writes ("level_3",
// "attack_water") to one of the above.
enum class SpriteKind : std::uint8_t { Plain, Icon, Model, Backdrop, Shape, Unknown };

enum class SpriteShape : std::uint8_t { Rounded, Circle, Pill, Card, Ring };

struct Sprite {
  SpriteKind kind = SpriteKind::Plain;
  std::uint32_t codepoint = 0;  // Icon
  std::uint8_t variant = 0;     // Backdrop palette, or SpriteShape
  std::string model;            // Model
};

class SpriteTable {
 public:
  // Reads the table; a missing file is an empty table, a malformed one an error naming it.
  static std::optional<std::string> load(const std::filesystem::path& file, SpriteTable& out);

  Sprite resolve(std::string_view name) const;

 private:
  std::unordered_map<std::string, std::string> aliases_;
};

}  // namespace qv

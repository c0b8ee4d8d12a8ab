/*
 * Turns sprite names into a kind plus the data needed to draw it. Loading fills a table of aliases
 * and checks each target with the same parser that resolving uses. Resolving tries the name itself
 * first and follows an alias only if that fails.
 */
#include "platform/ui_render/sprite.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/ui_render/backdrops.h"
#include "platform/ui_render/icons.h"

namespace qv {
namespace {

// In the order of ShapeKind, since the index found here is stored as the variant.
constexpr std::array<std::string_view, 5> kShapeNames = {"rounded", "circle", "pill", "card",
                                                         "ring"};

Sprite parse(std::string_view name) {
  Sprite s;
  if (name.empty()) return s;
  const std::size_t colon = name.find(':');
  // Set before any matching, so a missing colon, an unknown kind or an unmatched argument all
  // return Unknown.
  s.kind = SpriteKind::Unknown;
  if (colon == std::string_view::npos) return s;
  const std::string_view kind = name.substr(0, colon);
  const std::string_view arg = name.substr(colon + 1);
  if (kind == "icon") {
    s.codepoint = iconCodepoint(arg);
    // Zero means the icon table has no such name.
    if (s.codepoint) s.kind = SpriteKind::Icon;
  } else if (kind == "model" && !arg.empty()) {
    s.kind = SpriteKind::Model;
    s.model = std::string(arg);
  } else if (kind == "backdrop") {
    for (std::size_t i = 0; i < kBackdrops.size(); ++i) {
      if (kBackdrops[i].name == arg) {
        s.kind = SpriteKind::Backdrop;
        s.variant = static_cast<std::uint8_t>(i);
      }
    }
  } else if (kind == "shape") {
    for (std::size_t i = 0; i < kShapeNames.size(); ++i) {
      if (kShapeNames[i] == arg) {
        s.kind = SpriteKind::Shape;
        s.variant = static_cast<std::uint8_t>(i);
      }
    }
  }
  return s;
}

}  // namespace

std::optional<std::string> SpriteTable::load(const std::filesystem::path& file, SpriteTable& out) {
  out.aliases_.clear();
  std::ifstream in(file);
  if (!in) return std::nullopt;
  // Parsing without exceptions: bad JSON comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    return file.string() + ": expected an object of sprite names";
  for (const auto& [name, target] : doc.items()) {
    if (!target.is_string()) return file.string() + ": /" + name + ": expected a sprite name";
    const std::string& to = target.get_ref<const std::string&>();
    // Targets must parse directly, so an alias cannot point to another alias and one lookup is
    // enough when resolving.
    if (parse(to).kind == SpriteKind::Unknown)
      return file.string() + ": /" + name + ": \"" + to +
             "\" is not an icon, model, backdrop or shape";
    out.aliases_.emplace(name, to);
  }
  return std::nullopt;
}

Sprite SpriteTable::resolve(std::string_view name) const {
  Sprite s = parse(name);
  // Built-in names win: an alias called "icon:pause" would not be reached.
  if (s.kind != SpriteKind::Unknown) return s;
  auto it = aliases_.find(std::string(name));
  return it == aliases_.end() ? s : parse(it->second);
}

}  // namespace qv

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/gl_context.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"
#include "platform/ui_render/ui_renderer.h"
#include "run/game.h"

namespace qv::test {

// A screen as a player meets it: a scene, and the console lines that bring it to that moment
// from a fresh store (the panel up, the ad shown).
struct ScreenState {
  std::string_view scene;
  std::string_view name;
  std::string_view script;
};

extern const std::array<ScreenState, 22> kScreenStates;
const ScreenState* findScreenState(std::string_view scene, std::string_view name);

// Runs console lines on the game; false with the console's output and errors in `output`.
bool runScript(Game& game, std::string_view script, std::string& output);

// An offscreen GL context with the 3D renderer and the UI renderer over it, drawing the game's
// current scene the way the window does: the world, then the screens with the minimap and the
// model pictures the 3D renderer makes.
class UiFrames {
 public:
  static std::unique_ptr<UiFrames> create(glm::ivec2 size_px, const std::filesystem::path& assets,
                                          std::string& error);
  // The frames of a test program over the source tree's assets ($QV_SOURCE_DIR), made by the
  // first call and shared by later ones, as the game has one GL context; a program that cannot
  // make them stops with the reason.
  static UiFrames& ofTestProgram(glm::ivec2 size_px);

  void draw(Game& game);
  // The frame last drawn, RGBA, top row first.
  const std::vector<std::uint8_t>& read();
  bool save(const std::filesystem::path& png);

  glm::ivec2 size() const { return {context_->width(), context_->height()}; }
  UiRenderer& renderer() { return *renderer_; }
  Renderer& world() { return *world_; }

 private:
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<ModelLibrary> models_;
  std::unique_ptr<Renderer> world_;
  std::unique_ptr<UiRenderer> renderer_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> flipped_;
};

}  // namespace qv::test

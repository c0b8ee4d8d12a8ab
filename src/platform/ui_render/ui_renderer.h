#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screen_rect.h"
#include "platform/ui_render/font_library.h"
#include "platform/ui_render/sprite.h"
#include "platform/ui_render/text_painter.h"
#include "platform/ui_render/ui_batch.h"

namespace qv {

class Button;
class FixedJoystick;
class GlContext;
class Image;
class Minimap;
class MinimapMarker;
class RectTransform;
class Scene;
class SimulatedAdNetwork;
class UiSystem;
struct UiElement;

struct UiRendererOptions {
  FontFiles fonts;
  // The sprite table; a missing file leaves only the built-in names (icon:, model:, ...).
  std::filesystem::path spriteTable;

  // The system's fonts and the game's sprite table in `assets`.
  static UiRendererOptions inAssets(const std::filesystem::path& assets) {
    return {FontFiles{}, assets / "ui" / "sprites.json"};
  }
};

// A texture of the model `model`, `sizePx` square, or 0 while there is none yet (the 3D
// renderer's thumbnails). Called when a picture first shows and while it still answers 0.
using PictureSource = std::function<GLuint(std::string_view model, int sizePx)>;

// What the 3D renderer made of the frame that the screens draw over.
struct WorldFrame {
  GLuint minimapTexture = 0;  // the minimap camera's view; 0: none yet, a plain map is drawn
  glm::ivec2 minimapSize{0};
  // World to the main view's clip space, for the warnings that point at things in the world;
  // nothing while no camera draws it.
  std::optional<glm::mat4> viewProjection;
};

// Draws every canvas of a scene, then the ads the network has on screen, over whatever is in
// the default framebuffer (the 3D world), at the context's pixel size.
//
// Elements that move (the HUD sliding out) glide to their new place and newly shown ones fade
// in, on the scene's clock. Nothing is allocated per frame once the screens have been seen.
class UiRenderer {
 public:
  static std::unique_ptr<UiRenderer> create(GlContext& context, const UiRendererOptions& options,
                                            std::string& error);
  ~UiRenderer();

  void setPictureSource(PictureSource source) { pictures_ = std::move(source); }
  // Off: every element is drawn where the layout puts it, at once (still pictures, tests).
  void setTransitions(bool on) { transitions_ = on; }
  // The keyboard's focus: a ring round this button while it can be pressed (nullptr: none).
  void setFocusRing(const Button* button) { focusRing_ = button; }

  // Draws the widgets where the frame's layout put them: `ui` is laid out for this context's
  // size before the call.
  void draw(Scene& scene, UiSystem& ui, const SimulatedAdNetwork& ads, const WorldFrame& world);

  std::size_t drawCalls() const { return batch_.drawCalls(); }
  // Where the last frame drew this widget (it trails its layout while gliding); nothing when
  // it was not drawn.
  std::optional<ScreenRect> drawnAt(const RectTransform& rect) const;

 private:
  // What is remembered of an element between frames: where it was drawn, how far it has faded
  // in, and its sprite as last resolved.
  struct Shown {
    const RectTransform* rect = nullptr;
    ScreenRect at;
    float alpha = 0.0f;
    const Image* image = nullptr;
    bool resolved = false;
    std::string spriteName;
    Sprite sprite;
    GLuint picture = 0;
    int pictureSize = 0;
    // The button a label sits on, whose pressed and disabled looks it follows.
    const Button* parentButton = nullptr;
    const RectTransform* parentRect = nullptr;
    const FixedJoystick* parentStick = nullptr;  // the stick a knob belongs to
  };

  UiRenderer(GlContext& context) : context_(context) {}

  Shown& follow(const UiElement& e, std::size_t index, float dt_s, bool glide);
  void resolveSprite(Shown& s, int sizePx);
  void drawElement(const UiElement& e, Shown& s, UiSystem& ui, float unit, const WorldFrame& world);
  void drawButton(const UiElement& e, Shown& s, const ScreenRect& r, float unit);
  void drawImage(const UiElement& e, Shown& s, const ScreenRect& r, float unit, float alpha,
                 bool onDisabled);
  void drawSprite(const Sprite& sprite, Shown& s, const ScreenRect& r, glm::vec4 color, float unit);
  // What share of a floating stick's opacity is left at r for the animal under it.
  float overSubject(const ScreenRect& r, const WorldFrame& world) const;
  void drawMinimap(const UiElement& e, const ScreenRect& r, UiSystem& ui, float alpha,
                   GLuint texture, glm::ivec2 textureSize);
  // The cues of play over the HUD: a warning at the screen's edge for each hunter off screen,
  // and the edges flashing red as the player is hurt.
  void drawThreatWarnings(const UiSystem& ui, const glm::mat4& viewProjection, glm::vec2 screen);
  void drawHurtFlash(glm::vec2 screen);
  GLuint portraitOf(const MinimapMarker& marker, int sizePx);
  void drawAds(const SimulatedAdNetwork& ads, glm::vec2 screen);
  void drawScreenshotCue(double since_s, glm::vec2 screen);
  void drawTestAd(const ScreenRect& r, std::string_view format, float scale);

  GlContext& context_;
  UiBatch batch_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextPainter> text_;
  SpriteTable sprites_;
  PictureSource pictures_;
  bool transitions_ = true;
  const Button* focusRing_ = nullptr;

  std::vector<Shown> shown_;
  std::vector<Shown> previous_;
  const Scene* scene_ = nullptr;
  std::uint64_t sceneSerial_ = 0;
  double lastTime_s_ = 0.0;
  glm::vec2 lastScreen_{0.0f};
  const RectTransform* stickHandle_ = nullptr;

  // What this frame drew that the cues of play follow.
  const Minimap* mapShown_ = nullptr;
  // Where the object the map follows (the played animal) stood as the last map was drawn, in
  // the world: a floating stick over it is drawn lighter still.
  std::optional<glm::vec3> subject_;
  const Image* hurtBar_ = nullptr;
  // A hunter's portrait as last resolved, by marker, for its edge warnings.
  struct Portrait {
    const MinimapMarker* marker = nullptr;
    std::string name;
    Sprite sprite;
    GLuint picture = 0;
  };
  std::vector<Portrait> portraits_;
  std::vector<ScreenRect> hudPieces_;
};

}  // namespace qv

/*
 * Draws one frame of the UI, with its ads and cues, into a single batch. draw() walks the elements
 * in the UI's order; follow() pairs each with its state from the frame before and eases it towards
 * its place, and drawElement() picks the look. Drawing the elements also notes the stick's knob,
 * the minimap, the hurt bar and the followed animal's position, which later elements and the
 * closing passes read, so the order of the passes matters. The full-screen cues and ads come after
 * the elements and so cover them. Per-element state and portraits are dropped when the scene
 * changes.
 */
#include "platform/ui_render/ui_renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/ads/simulated_ad_network.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/gfx/gl_context.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fixed_joystick.h"
#include "platform/ui/hud_clearance.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/ui_render/ad_layout.h"
#include "platform/ui_render/backdrops.h"
#include "platform/ui_render/icons.h"

namespace qv {
namespace {

// Sized for the busiest screen, so the lists never grow in play.
constexpr std::size_t kExpectedElements = 512;
// How quickly a moved element reaches its new place, and a newly shown one fades in.
constexpr float kGlide_s = 0.07f;
constexpr float kFadeIn_s = 0.18f;
// A floating stick sits over the play view itself, so it is drawn lighter; over the animal
// itself, lighter still, so the thumb's stick never hides what it steers. The fade runs from a
// stick's edge to half its size again beyond it.
constexpr float kFloatingStickAlpha = 0.55f;
// Multiplies the floating stick's own alpha, so a stick right over the animal is drawn at 0.55 *
// 0.4 = 0.22.
constexpr float kOverSubjectShare = 0.4f;
constexpr float kSubjectFadeReach = 0.5f;
// The middle of a standing animal's body above its origin.
constexpr float kSubjectBody_m = 0.8f;
// Thumbnails are asked for in steps, so a pulsing button does not ask for a new size each frame.
constexpr int kPictureStep = 64;
// Upper limit for a requested thumbnail; a larger element gets this size stretched.
constexpr int kMaxPicture = 512;

const glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.35f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kOutline{0.08f, 0.08f, 0.1f, 1.0f};
const glm::vec4 kDanger{0.92f, 0.12f, 0.1f, 1.0f};
const glm::vec4 kLagColor{1.0f, 0.93f, 0.72f, 1.0f};

// A hunter's marker swells and shrinks on this beat while it hunts.
constexpr double kPulse_s = 0.7;
// The red edges of a hurt: bright at once, gone within this.
constexpr double kHurtFlash_s = 0.35;
// Hunters a frame may warn of, and the portraits kept for them.
constexpr std::size_t kMaxPortraits = 16;

// Brightens or darkens the colour with each channel stopped at 1; alpha is left alone, so a shade
// does not change how see-through a shape is.
glm::vec4 scaled(glm::vec4 c, float k) {
  return {glm::min(glm::vec3(c) * k, glm::vec3(1.0f)), c.a};
}

glm::vec4 withAlpha(glm::vec4 c, float a) {
  c.a *= a;
  return c;
}

// A control that does not react: its colour drained towards a flat grey.
glm::vec4 greyed(glm::vec4 c) {
  // The original hue drops out completely, because only the brightness is carried on. Pure red has
  // a brightness of 0.3 and ends near (0.45, 0.46, 0.48).
  const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  const glm::vec3 grey = glm::mix(glm::vec3(luma), glm::vec3(0.55f, 0.56f, 0.6f), 0.6f);
  return {grey, c.a * 0.7f};
}

ScreenRect shifted(const ScreenRect& r, glm::vec2 by) {
  return {r.min + by, r.max + by};
}

// A negative `by` grows the rectangle, which drawButton() uses for the focus ring.
ScreenRect inset(const ScreenRect& r, float by) {
  return {r.min + by, r.max - by};
}

ScreenRect square(glm::vec2 centre, float half) {
  return {centre - half, centre + half};
}

ScreenRect lerp(const ScreenRect& a, const ScreenRect& b, float k) {
  return {glm::mix(a.min, b.min, k), glm::mix(a.max, b.max, k)};
}

float shortSide(const ScreenRect& r) {
  return std::min(r.size().x, r.size().y);
}

std::string_view formatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded video";
    case AdFormat::Banner:
      return "Banner 320 × 50";
    case AdFormat::MRec:
      return "Medium rectangle 300 × 250";
  }
  // Reached only by a value outside the four formats, which then gets an empty name.
  return "";
}

}  // namespace

// Builds the parts in order of dependence and returns null with `error` set at the first that
// fails. The text painter comes after the fonts because it keeps references to both the batch and
// the font library, so those two must outlive its use.
std::unique_ptr<UiRenderer> UiRenderer::create(GlContext& context, const UiRendererOptions& options,
                                               std::string& error) {
  std::unique_ptr<UiRenderer> r(new UiRenderer(context));
  if (!r->batch_.init(context, error)) return nullptr;
  r->fonts_ = FontLibrary::load(options.fonts, error);
  if (!r->fonts_) return nullptr;
  // Unlike the steps above, a returned value here means failure: it carries the problem's
  // description.
  if (auto problem = SpriteTable::load(options.spriteTable, r->sprites_)) {
    error = "UI: " + *problem;
    return nullptr;
  }
  r->text_ = std::make_unique<TextPainter>(r->batch_, *r->fonts_);
  r->shown_.reserve(kExpectedElements);
  r->previous_.reserve(kExpectedElements);
  r->portraits_.reserve(kMaxPortraits);
  r->hudPieces_.reserve(kExpectedElements);
  return r;
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::draw(Scene& scene, UiSystem& ui, const SimulatedAdNetwork& ads,
                      const WorldFrame& world) {
  const glm::ivec2 px{context_.width(), context_.height()};
  const glm::vec2 screen(px);

  // The address alone is not enough, since a new scene may be allocated where the old one stood;
  // the serial number tells them apart.
  const bool newScene = &scene != scene_ || scene.services().sceneSerial != sceneSerial_;
  if (newScene) {
    // These lists hold raw pointers into the old scene, such as rectangles, parents and markers,
    // so they are emptied before anything compares against them.
    shown_.clear();
    previous_.clear();
    portraits_.clear();
    subject_.reset();
    scene_ = &scene;
    sceneSerial_ = scene.services().sceneSerial;
    lastTime_s_ = scene.clock().time_s;
  }
  // Limits the step, so after a two second stall the animations advance by 0.1 s. The lower bound
  // keeps a clock that went back from running them in reverse.
  const float dt_s = std::clamp(static_cast<float>(scene.clock().time_s - lastTime_s_), 0.0f, 0.1f);
  lastTime_s_ = scene.clock().time_s;
  // A new screen size moves everything at once; gliding there would look like a glitch.
  const bool glide = transitions_ && !newScene && screen == lastScreen_;
  lastScreen_ = screen;
  // Last frame's states become the ones to match against, and the older list is emptied for
  // refilling. Swapping lets both lists keep their allocated memory.
  std::swap(previous_, shown_);
  shown_.clear();
  // Pointers noted while the elements are drawn. Clearing them first means that a stick, map or
  // bar missing from this frame is not used by the later passes.
  stickHandle_ = nullptr;
  mapShown_ = nullptr;
  hurtBar_ = nullptr;

  batch_.begin(px);
  const auto& elements = ui.drawOrder();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const UiElement& e = elements[i];
    // The reference points into shown_, so it is good only until the next follow() appends to that
    // list.
    Shown& s = follow(e, i, dt_s, glide);
    drawElement(e, s, ui, e.canvas->scaleFor(screen), world);
  }
  // The cues belong to play: with the map retired (a level's end) they go with it.
  if (mapShown_ && world.viewProjection) drawThreatWarnings(ui, *world.viewProjection, screen);
  if (hurtBar_) drawHurtFlash(screen);
  drawAds(ads, screen);
  if (ui.screenshotSavedAt() >= 0.0)
    drawScreenshotCue(scene.clock().realTime_s - ui.screenshotSavedAt(), screen);
  batch_.end();
}

// Gives the eased place from the latest draw, not the target in the layout, so a caller can line
// up with what is on screen. An element that was not drawn gives nothing.
std::optional<ScreenRect> UiRenderer::drawnAt(const RectTransform& rect) const {
  for (const Shown& s : shown_) {
    if (s.rect == &rect) return s.at;
  }
  return std::nullopt;
}

// Carries an element's state over from the last frame, or starts a new one, then moves it one step
// nearer its target. The same index is tried first because the order seldom changes between
// frames; the search through the whole list covers elements that were inserted, removed or
// reordered.
UiRenderer::Shown& UiRenderer::follow(const UiElement& e, std::size_t index, float dt_s,
                                      bool glide) {
  Shown* before = nullptr;
  if (index < previous_.size() && previous_[index].rect == e.rect) {
    before = &previous_[index];
  } else {
    for (Shown& p : previous_) {
      if (p.rect == e.rect) {
        before = &p;
        break;
      }
    }
  }
  const ScreenRect& target = e.rect->screenRect();
  shown_.emplace_back();
  Shown& s = shown_.back();
  if (before) {
    s = std::move(*before);
    // The state has been moved out, so its entry must not match again in a later search this
    // frame.
    before->rect = nullptr;
  } else {
    s.rect = e.rect;
    s.at = target;
    // An element that appears during play fades in from nothing; in a new scene, after a resize or
    // with transitions off it is there at once.
    s.alpha = glide ? 0.0f : 1.0f;
    // The parent's components are looked up once, when the element first appears, and kept for as
    // long as it stays drawn from frame to frame.
    SceneObject* parent = e.rect->object().parent();
    s.parentButton = parent ? parent->getComponent<Button>() : nullptr;
    s.parentRect = parent ? parent->getComponent<RectTransform>() : nullptr;
    s.parentStick = parent ? parent->getComponent<FixedJoystick>() : nullptr;
  }
  // The stick's knob follows the thumb, and must not trail it; a floating stick is where the
  // drag began at once.
  if (!glide || e.rect == stickHandle_ || (e.joystick && e.joystick->floating())) {
    // The knob is recognised through stickHandle_, which is set when its joystick is drawn, so
    // this relies on the joystick coming earlier in the draw order.
    s.at = target;
    s.alpha = 1.0f;
  } else {
    // An exponential approach covers the same ground whatever the frame rate: two steps of 8 ms
    // move as far as one of 16 ms. At 60 frames a second, about a fifth of the remaining distance
    // goes in each frame.
    const float k = 1.0f - std::exp(-dt_s / kGlide_s);
    s.at = lerp(s.at, target, k);
    // The approach alone would not quite arrive, so the last half pixel is jumped and the element
    // comes to rest.
    if (glm::length(s.at.min - target.min) + glm::length(s.at.max - target.max) < 0.5f)
      s.at = target;
    s.alpha = std::min(1.0f, s.alpha + dt_s / kFadeIn_s);
  }
  return s;
}

// Looks the sprite up again only when its name changes or `resolved` was cleared, which also keeps
// the warning for a bad name from repeating on each frame. A new name drops the old picture, since
// that belongs to another model.
void UiRenderer::resolveSprite(Shown& s, int sizePx) {
  const Image* image = s.image;
  if (!image) return;
  if (!s.resolved || s.spriteName != image->sprite) {
    s.resolved = true;
    s.spriteName = image->sprite;
    s.sprite = sprites_.resolve(s.spriteName);
    if (s.sprite.kind == SpriteKind::Unknown) {
      logWarning("UI", "\"" + image->object().path() + "\": sprite \"" + s.spriteName +
                           "\" is not an icon:, model:, backdrop: or shape: name, nor in the "
                           "sprite table; drawn as a rounded box");
    }
    s.picture = 0;
    s.pictureSize = 0;
  }
  if (s.sprite.kind != SpriteKind::Model || !pictures_) return;
  // Rounds up to the next step: 100 pixels ask for 128, and 600 are held at 512. A size of 0 still
  // asks for 64.
  const int want = std::clamp((sizePx + kPictureStep - 1) / kPictureStep * kPictureStep,
                              kPictureStep, kMaxPicture);
  // A picture of 0 means there is none yet, so the request is repeated next frame. One that is
  // already large enough is kept when the element shrinks.
  if (s.picture == 0 || want > s.pictureSize) {
    s.picture = pictures_(s.sprite.model, want);
    s.pictureSize = want;
  }
}

// Chooses one look per element, trying minimap, joystick, button and plain image in that order,
// then lays any text on top. Sinking and fading with a parent button are settled first, so they
// reach the image and the text alike.
void UiRenderer::drawElement(const UiElement& e, Shown& s, UiSystem& ui, float unit,
                             const WorldFrame& world) {
  ScreenRect r = s.at;
  // A label on a pressed button sinks with it; on a disabled one it fades with it.
  float alpha = s.alpha;
  // A stick floated into the middle of the view must not hide the animal under it.
  const FixedJoystick* stick = e.joystick ? e.joystick : s.parentStick;
  if (stick && stick->floating()) alpha *= kFloatingStickAlpha * overSubject(r, world);
  if (s.parentButton) {
    // Measured on the parent and not on the label, so that the label moves by the same share of
    // the button as the body does in drawButton().
    const float parentSide = s.parentRect ? shortSide(s.parentRect->screenRect()) : 0.0f;
    if (s.parentButton->held() && s.parentButton->interactable)
      r = shifted(r, {0.0f, -0.05f * parentSide});
    if (!s.parentButton->interactable) alpha *= 0.6f;
  }
  // A different image component may carry the same sprite name, so the name comparison in
  // resolveSprite() is not enough to notice the change.
  if (s.image != e.image) {
    s.image = e.image;
    s.resolved = false;
  }
  resolveSprite(s, static_cast<int>(std::max(r.size().x, r.size().y)));

  if (e.image && e.image->hurtFlash) hurtBar_ = e.image;
  if (e.minimap) {
    mapShown_ = e.minimap;
    // The position outlives the frame, so a stick drawn before the map fades by where the animal
    // was one frame earlier. It is copied, which avoids holding on to the object.
    if (const SceneObject* followed = e.minimap->target())
      subject_ = followed->transform().position();
    drawMinimap(e, r, ui, alpha, world.minimapTexture, world.minimapSize);
  } else if (e.joystick) {
    // Noted for follow(), which places the knob without easing, and so has to be set before the
    // knob's own turn comes.
    stickHandle_ = e.joystick->handle.get();
    const glm::vec2 c = r.center();
    const float half = 0.5f * shortSide(r);
    batch_.box(square(c, half).min, square(c, half).max,
               withAlpha({0.05f, 0.08f, 0.12f, 0.28f}, alpha), {half, 1.0f});
    batch_.box(square(c, half).min, square(c, half).max, withAlpha({1.0f, 1.0f, 1.0f, 0.6f}, alpha),
               {half, 1.0f, std::max(2.0f, 0.04f * half)});
  } else if (e.image && e.button) {
    drawButton(e, s, r, unit);
  } else if (e.image) {
    drawImage(e, s, r, unit, alpha, s.parentButton && !s.parentButton->interactable);
  }

  if (e.text) {
    const Text& t = *e.text;
    TextStyle style;
    style.face = t.bold ? FontFace::Bold : FontFace::Regular;
    style.px = t.fontSize * e.rect->childUnit().y;
    style.color = withAlpha(t.color, alpha);
    style.alignment = t.alignment;
    style.wrap = t.wrap;
    const float luma = 0.3f * t.color.r + 0.59f * t.color.g + 0.11f * t.color.b;
    // Light text gets the dark rim and dark text goes without, where a rim would only smear it.
    // White has a brightness of 1 and is outlined; a grey of 0.2 is not.
    style.outline = luma > 0.45f;
    text_->paint(t.text, r, style);
  }
}

// Stacks shadow, shaded body, light edge, focus ring and finally the icon or picture, each
// covering the one before. The icon and picture are placed in the sunken body, so they move with a
// press.
void UiRenderer::drawButton(const UiElement& e, Shown& s, const ScreenRect& r, float unit) {
  const Button& b = *e.button;
  const Image& image = *e.image;
  const bool live = b.interactable && b.isActiveAndEnabled();
  const bool pressed = live && b.held();
  glm::vec4 base = withAlpha(image.color, s.alpha);
  if (!live) base = greyed(base);
  // A fully transparent image hides the whole button, its icon and focus ring included, although
  // those take their alpha from the element.
  if (base.a <= 0.0f) return;

  const glm::vec2 size = r.size();
  const float side = shortSide(r);
  // Sides within 8% of each other count as square and give a round button: 100 by 95 is round, 100
  // by 90 is not.
  const bool round = std::abs(size.x - size.y) < 0.08f * std::max(size.x, size.y);
  // The cap keeps the corners of a large button from swelling; it is in canvas units, so it scales
  // with the screen.
  float radius = round ? 0.5f * side : std::min(0.3f * side, 28.0f * unit);
  if (s.sprite.kind == SpriteKind::Shape) {
    const auto shape = static_cast<SpriteShape>(s.sprite.variant);
    if (shape == SpriteShape::Circle || shape == SpriteShape::Pill) radius = 0.5f * side;
  }

  // Pressed: the body sinks onto its shadow and darkens.
  const float sink = pressed ? 0.05f * side : 0.0f;
  // A shorter offset while pressed brings the shadow closer, as if the button were nearer the
  // surface.
  const float lift = pressed ? 0.02f * side : 0.07f * side;
  const ScreenRect shadow = shifted(r, {0.0f, -lift});
  batch_.box(shadow.min, shadow.max, withAlpha(kShadow, base.a), {radius, 0.18f * side});
  const ScreenRect body = shifted(r, {0.0f, -sink});
  const float shade = pressed ? 0.82f : 1.0f;
  batch_.box(body.min, body.max, scaled(base, 1.15f * shade), scaled(base, 0.85f * shade),
             {radius, 1.0f});
  batch_.box(body.min, body.max, {1.0f, 1.0f, 1.0f, 0.22f * base.a},
             {radius, 1.0f, std::max(1.5f, 0.035f * side)});
  if (live && &b == focusRing_) {
    // The keyboard's focus: a bright ring standing clear of the body, thick enough to read on
    // any backdrop.
    const float gap = std::max(3.0f, 0.06f * side);
    const float width = std::max(3.0f, 0.05f * side);
    // The batch draws a band twice `ring` wide, measured inwards from the box. On a 100 pixel
    // button the gap is 6 and the width 5, so the box stands 11 pixels out and the bright band
    // runs from 11 to 1 pixel outside the body. The dark band below it is 4 pixels wider and shows
    // as an inner rim.
    const ScreenRect ring = inset(body, -gap - width);
    batch_.box(ring.min, ring.max, withAlpha({0.05f, 0.05f, 0.08f, 0.55f}, s.alpha),
               {radius + gap + width, 1.0f, width + 2.0f});
    batch_.box(ring.min, ring.max, withAlpha({1.0f, 0.84f, 0.2f, 1.0f}, s.alpha),
               {radius + gap + width, 1.0f, width});
  }

  if (s.sprite.kind == SpriteKind::Icon) {
    const float alpha = live ? s.alpha : 0.6f * s.alpha;
    text_->icon(s.sprite.codepoint, body, 0.52f * side, withAlpha(kWhite, alpha), true);
  } else if (s.sprite.kind == SpriteKind::Model) {
    // The picture inside the body's own outline, round on a round button.
    const ScreenRect inner = inset(body, 0.06f * side);
    const glm::vec4 tint = withAlpha(kWhite, live ? s.alpha : 0.6f * s.alpha);
    // Less than the body's radius by the same amount as the inset, which keeps the two curves
    // parallel; the floor covers bodies with nearly sharp corners.
    const float innerRadius = std::max(0.0f, radius - 0.06f * side);
    if (s.picture) {
      batch_.picture(s.picture, Fill::Picture, inner.min, inner.max, {0.0f, 0.0f}, {1.0f, 1.0f},
                     tint, {innerRadius, 1.0f});
    } else {
      batch_.box(inner.min, inner.max, withAlpha({0.86f, 0.9f, 0.93f, 1.0f}, tint.a),
                 {innerRadius, 1.0f});
      text_->icon(iconCodepoint("paw"), inner, 0.5f * side,
                  withAlpha({0.5f, 0.56f, 0.62f, 1.0f}, tint.a), false);
    }
  }
}

// Draws an image, cut to its fill amount if it is a bar. The bar is made narrower and its shape
// laid out afresh in the smaller area, so a rounded bar keeps a rounded end.
void UiRenderer::drawImage(const UiElement& e, Shown& s, const ScreenRect& r, float unit,
                           float alpha, bool onDisabled) {
  const Image& image = *e.image;
  ScreenRect area = r;
  if (image.filled) {
    // What a drop just took shows pale behind the fill until it closes on it.
    const float lag = image.lagAmount(scene_ ? scene_->clock().time_s : 0.0);
    // The pale strip is drawn at its full width and the fill then covers most of it. With a lag of
    // 0.8 and a fill of 0.6, the strip stays visible between 60% and 80%.
    if (lag > image.fillAmount()) {
      ScreenRect lost = r;
      lost.max.x = lost.min.x + lost.size().x * lag;
      drawSprite(s.sprite, s, lost, withAlpha(kLagColor, alpha), unit);
    }
    // Comes after the pale strip, so a bar that has just been emptied still shows what it lost.
    if (image.fillAmount() <= 0.0f) return;
    area.max.x = area.min.x + area.size().x * image.fillAmount();
  }
  // A badge on a disabled button greys with it.
  const glm::vec4 color = onDisabled ? greyed(image.color) : image.color;
  drawSprite(s.sprite, s, area, withAlpha(color, alpha), unit);
}

// Draws any sprite kind into `r`, tinted by `color`, whose alpha also scales the parts that have
// fixed colours. `s` is needed only for a model's picture, which resolveSprite() must have asked
// for beforehand.
void UiRenderer::drawSprite(const Sprite& sprite, Shown& s, const ScreenRect& r, glm::vec4 color,
                            float unit) {
  if (color.a <= 0.0f) return;
  const float side = shortSide(r);
  switch (sprite.kind) {
    case SpriteKind::Plain:
      batch_.box(r.min, r.max, color, {0.0f, 1.0f});
      return;
    case SpriteKind::Unknown:
      batch_.box(r.min, r.max, color, {0.15f * side, 1.0f});
      return;
    case SpriteKind::Icon:
      text_->icon(sprite.codepoint, r, 0.85f * side, color, true);
      return;
    case SpriteKind::Model: {
      const float radius = 0.12f * side;
      if (s.picture) {
        batch_.picture(s.picture, Fill::Picture, r.min, r.max, {0.0f, 0.0f}, {1.0f, 1.0f}, color,
                       {radius, 1.0f});
      } else {
        // Until the 3D renderer has the picture: a pale card with a paw.
        batch_.box(r.min, r.max, withAlpha({0.86f, 0.9f, 0.93f, 1.0f}, color.a), {radius, 1.0f});
        text_->icon(iconCodepoint("paw"), r, 0.5f * side,
                    withAlpha({0.5f, 0.56f, 0.62f, 1.0f}, color.a), false);
      }
      return;
    }
    case SpriteKind::Backdrop: {
      const Backdrop& b = kBackdrops[sprite.variant];
      const glm::vec2 size = r.size();
      // No fade at the edges, so the sky reaches the border of its rectangle at full strength.
      batch_.box(r.min, r.max, withAlpha(b.top, color.a), withAlpha(b.horizon, color.a),
                 {0.0f, 0.0f});
      const float sunR = 0.06f * size.y;
      const glm::vec2 sun{r.min.x + 0.85f * size.x, r.min.y + 0.8f * size.y};
      batch_.box(sun - 2.0f * sunR, sun + 2.0f * sunR,
                 withAlpha({1.0f, 0.97f, 0.85f, 0.25f}, color.a), {2.0f * sunR, 1.5f * sunR});
      batch_.box(sun - sunR, sun + sunR, withAlpha({1.0f, 0.98f, 0.88f, 0.95f}, color.a),
                 {sunR, 1.5f});
      // Hills: the tops of large discs standing below the bottom edge.
      const float big = std::max(0.34f * size.x, 0.55f * size.y);
      for (const float x : {0.12f, 0.5f, 0.9f}) {
        const glm::vec2 c{r.min.x + x * size.x, r.min.y + 0.34f * size.y - big};
        batch_.box(c - big, c + big, withAlpha(b.farHills, color.a), {big, 2.0f});
      }
      for (const float x : {0.3f, 0.78f}) {
        const glm::vec2 c{r.min.x + x * size.x, r.min.y + 0.2f * size.y - 1.1f * big};
        batch_.box(c - 1.1f * big, c + 1.1f * big, withAlpha(b.nearHills, color.a),
                   {1.1f * big, 2.0f});
      }
      return;
    }
    case SpriteKind::Shape:
      switch (static_cast<SpriteShape>(sprite.variant)) {
        case SpriteShape::Rounded:
          batch_.box(r.min, r.max, color, {0.2f * side, 1.0f});
          return;
        case SpriteShape::Circle: {
          // A circle stays round in an oblong rectangle by taking the middle square; the pill
          // below fills the whole of it.
          const ScreenRect c = square(r.center(), 0.5f * side);
          batch_.box(c.min, c.max, color, {0.5f * side, 1.0f});
          return;
        }
        case SpriteShape::Pill:
          batch_.box(r.min, r.max, color, {0.5f * side, 1.0f});
          return;
        case SpriteShape::Card: {
          const float radius = 26.0f * unit;
          const ScreenRect shadow = shifted(r, {0.0f, -10.0f * unit});
          batch_.box(shadow.min, shadow.max, withAlpha(kShadow, color.a), {radius, 30.0f * unit});
          batch_.box(r.min, r.max, scaled(color, 1.06f), scaled(color, 0.9f), {radius, 1.0f});
          batch_.box(r.min, r.max, {1.0f, 1.0f, 1.0f, 0.12f * color.a},
                     {radius, 1.0f, std::max(1.5f, 3.0f * unit)});
          return;
        }
        case SpriteShape::Ring:
          batch_.box(r.min, r.max, color, {0.5f * side, 1.0f, std::max(1.5f, 0.08f * side)});
          return;
      }
      return;
  }
}

// Returns a factor for a floating stick's alpha: 0.4 while the animal is under it, rising to 1 as
// the animal gets clear. Without a known animal or a view matrix the stick is not dimmed.
float UiRenderer::overSubject(const ScreenRect& r, const WorldFrame& world) const {
  if (!subject_ || !world.viewProjection) return 1.0f;
  const glm::vec4 clip =
      *world.viewProjection * glm::vec4(*subject_ + glm::vec3(0.0f, kSubjectBody_m, 0.0f), 1.0f);
  // Behind the camera the projected point means nothing; written as a negation, the test also
  // turns away a NaN.
  if (!(clip.w > 0.0f)) return 1.0f;
  const glm::vec2 screen(context_.width(), context_.height());
  // From clip space to pixels with the origin at the bottom left, the same space as the stick's
  // rectangle.
  const glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
  const float radius = 0.5f * shortSide(r);
  const float beyond = glm::distance(at, r.center()) - radius;
  // For a stick of radius 100, an animal 25 pixels past the edge gives 25 / 50 = 0.5 and a factor
  // of 0.7. Inside the stick the distance is negative and clamps to 0.
  const float t = glm::clamp(beyond / (kSubjectFadeReach * radius), 0.0f, 1.0f);
  return glm::mix(kOverSubjectShare, 1.0f, t);
}

// Builds the round map from the bottom up: shadow, frame, land, the player's arrow, then the
// markers. Without a texture a green disc with two faint rings takes the place of the land.
void UiRenderer::drawMinimap(const UiElement& e, const ScreenRect& r, UiSystem& ui, float alpha,
                             GLuint texture, glm::ivec2 textureSize) {
  const glm::vec2 c = r.center();
  const float radius = 0.5f * shortSide(r);
  const float inner = 0.93f * radius;
  const ScreenRect shadow = square(c + glm::vec2(0.0f, -0.05f * radius), radius);
  batch_.box(shadow.min, shadow.max, withAlpha(kShadow, alpha), {radius, 0.12f * radius});
  batch_.box(square(c, radius).min, square(c, radius).max,
             withAlpha({0.97f, 0.97f, 0.95f, 1.0f}, alpha), {radius, 1.0f});
  const ScreenRect map = square(c, inner);
  if (texture) {
    // The middle square of the camera's view, whatever its shape, so the map is not squeezed.
    glm::vec2 uv0{0.0f}, uv1{1.0f};
    if (textureSize.x > 0 && textureSize.y > 0) {
      const glm::vec2 size(textureSize);
      // The share of each axis to keep. A 1600 by 800 texture gives (0.5, 1), so x runs from 0.25
      // to 0.75 and y over its full range.
      const glm::vec2 keep = glm::vec2(std::min(size.x, size.y)) / size;
      uv0 = 0.5f - 0.5f * keep;
      uv1 = 0.5f + 0.5f * keep;
    }
    batch_.picture(texture, Fill::Picture, map.min, map.max, uv0, uv1, withAlpha(kWhite, alpha),
                   {inner, 1.0f});
  } else {
    batch_.box(map.min, map.max, withAlpha({0.5f, 0.68f, 0.38f, 1.0f}, alpha),
               withAlpha({0.36f, 0.55f, 0.3f, 1.0f}, alpha), {inner, 1.0f});
    for (const float k : {0.33f, 0.66f}) {
      const ScreenRect ring = square(c, k * inner);
      batch_.box(ring.min, ring.max, withAlpha({1.0f, 1.0f, 1.0f, 0.18f}, alpha),
                 {k * inner, 1.0f, 1.0f});
    }
  }

  // The player: an arrow in the middle pointing along the animal's heading (straight up while
  // the map turns with it). Markers are drawn after it, so one that meets it stays in sight.
  glm::vec2 up{0.0f, 1.0f};
  if (!e.minimap->rotateWithTarget) {
    if (const SceneObject* target = e.minimap->target()) {
      const glm::vec3 f = target->transform().forward();
      // World x runs to the right on a fixed map and z upwards. A heading straight up or down has
      // no direction on the map and leaves the arrow pointing up, which also avoids normalising a
      // zero vector.
      if (glm::length(glm::vec2(f.x, f.z)) > 1e-6f) up = glm::normalize(glm::vec2(f.x, f.z));
    }
  }
  // A quarter turn clockwise from `up`, so the arrow's right side.
  const glm::vec2 side{up.y, -up.x};
  const float a = 0.15f * inner;
  const auto arrow = [&](float size, glm::vec4 color) {
    const glm::vec2 tip = c + up * size;
    const glm::vec2 left = c - up * 0.75f * size - side * 0.75f * size;
    const glm::vec2 right = c - up * 0.75f * size + side * 0.75f * size;
    const glm::vec2 notch = c - up * 0.3f * size;
    // The notch makes the outline concave, so the arrow is split along its middle into two
    // triangles.
    batch_.triangle(tip, left, notch, color);
    batch_.triangle(tip, notch, right, color);
  };
  // The dark arrow is 1.3 times as large and drawn first, which leaves a rim around the white one.
  arrow(a * 1.3f, withAlpha({0.05f, 0.05f, 0.08f, 0.9f}, alpha));
  arrow(a, withAlpha({1.0f, 1.0f, 1.0f, 1.0f}, alpha));

  const float unit = e.canvas->scaleFor(ui.screenSize());
  const double now_s = scene_ ? scene_->clock().time_s : 0.0;
  // Swings between 0 and 1 once per kPulse_s; a hunting marker grows by up to 30% with it.
  const float beat = 0.5f + 0.5f * static_cast<float>(std::sin(now_s * 6.283185307 / kPulse_s));
  ui.forEachMarker(*e.minimap, [&](const MinimapBlip& blip) {
    glm::vec2 at = blip.map;
    // Off the map: kept on its rim, where it must read against the frame and the land alike,
    // so it is drawn solid with a light outline.
    const bool clamped = !blip.inRange;
    if (clamped) {
      const float length = glm::length(at);
      // Keeps the direction and sets the distance to the rim. A marker with practically no offset
      // has no direction to keep and stays in the middle.
      if (length > 1e-6f) at /= length;
    }
    // Stops short of the map's edge, so a marker held on the rim does not hang far over the frame.
    const glm::vec2 p = c + at * 0.88f * inner;
    // The floor of 8 pixels across keeps markers readable on small screens.
    float half = 0.5f * std::max(8.0f, blip.marker->size * unit);
    if (blip.marker->hunting) half *= 1.0f + 0.3f * beat;
    const glm::vec4 color = withAlpha(blip.marker->color, alpha);
    const glm::vec4 rim = withAlpha(kOutline, alpha);
    const glm::vec4 halo = withAlpha(kWhite, alpha);
    const float ring = clamped ? std::max(1.5f, 0.18f * half) : 0.0f;
    const std::string_view icon = blip.marker->icon;
    if (icon == "threat") {
      // A threat is a triangle standing on its base, unlike the round targets.
      const float o = half * 1.35f;
      // The triangles are layered from the largest down: the light halo if clamped, the dark rim,
      // then the marker's colour.
      if (clamped) {
        const float h = o + 1.6f * ring;
        batch_.triangle(p + glm::vec2(0.0f, h * 1.15f), p + glm::vec2(-h, -h * 0.85f),
                        p + glm::vec2(h, -h * 0.85f), halo);
      }
      batch_.triangle(p + glm::vec2(0.0f, o * 1.15f), p + glm::vec2(-o, -o * 0.85f),
                      p + glm::vec2(o, -o * 0.85f), rim);
      batch_.triangle(p + glm::vec2(0.0f, half * 1.0f), p + glm::vec2(-half * 0.85f, -half * 0.7f),
                      p + glm::vec2(half * 0.85f, -half * 0.7f), color);
    } else if (icon.substr(0, 5) == "icon:" && iconCodepoint(icon.substr(5))) {
      if (clamped) {
        // An icon is not a filled shape, so on the rim it gets a dark disc with a light ring
        // behind it.
        batch_.box(p - half - ring, p + half + ring, rim, {half + ring, 1.0f});
        batch_.box(p - half - ring, p + half + ring, halo, {half + ring, 1.0f, ring});
      }
      text_->icon(iconCodepoint(icon.substr(5)), square(p, half), 2.0f * half, color, true);
    } else {
      if (clamped) batch_.box(p - half - ring, p + half + ring, halo, {half + ring, 1.0f});
      batch_.box(p - half, p + half, rim, {half, 1.0f});
      // The radius is larger than this smaller box allows; the batch cuts it to half the side, so
      // it is still a disc.
      batch_.box(p - 0.72f * half, p + 0.72f * half, color, {half, 1.0f});
    }
  });
}

// Finds or makes the picture for a marker's badge. A result of 0 tells the caller to draw the paw
// instead: the table is full, the name is not a model, or the picture is not ready. Entries are
// keyed by the marker's address and stay until the scene changes.
GLuint UiRenderer::portraitOf(const MinimapMarker& marker, int sizePx) {
  Portrait* found = nullptr;
  for (Portrait& p : portraits_) {
    if (p.marker == &marker) found = &p;
  }
  if (!found) {
    if (portraits_.size() >= kMaxPortraits) return 0;
    found = &portraits_.emplace_back();
    found->marker = &marker;
  }
  if (found->name != marker.portrait) {
    // A marker that changes its portrait keeps its entry but must give up the old picture, or the
    // new name would go on showing it.
    found->name = marker.portrait;
    found->sprite = sprites_.resolve(found->name);
    found->picture = 0;
  }
  if (found->sprite.kind != SpriteKind::Model || !pictures_) return 0;
  // Asked again until the 3D renderer has made it.
  if (!found->picture) found->picture = pictures_(found->sprite.model, sizePx);
  return found->picture;
}

// Puts a badge near the screen's edge for each hunting marker that is out of view, pointing
// towards it. The direction comes from projecting the hunter and running from the screen's centre
// until the inner limit is met; the badge is then moved off the HUD, or left out if no free place
// is found.
void UiRenderer::drawThreatWarnings(const UiSystem& ui, const glm::mat4& viewProjection,
                                    glm::vec2 screen) {
  const float badge = 0.048f * screen.y;
  // Leaves room for the chevron, whose tip stands two badge radii from the centre. At a height of
  // 1080 the radius is about 52 and the margin 136, so on a 1920 wide screen badges stay within
  // 824 by 404 of the centre.
  const float margin = 0.03f * screen.y + 2.0f * badge;
  const glm::vec2 centre = 0.5f * screen;
  // The floor of 1 keeps the limits positive on a very small screen, where the margin could exceed
  // half of it.
  const glm::vec2 reach = glm::max(centre - margin, glm::vec2(1.0f));
  bool laidOut = false;
  const int pictureSize =
      std::clamp((static_cast<int>(2.0f * badge) + kPictureStep - 1) / kPictureStep * kPictureStep,
                 kPictureStep, kMaxPicture);
  ui.forEachMarker(*mapShown_, [&](const MinimapBlip& blip) {
    const MinimapMarker& marker = *blip.marker;
    if (!marker.hunting) return;
    // Just above its feet: a hunter whose body shows at the screen's edge is in sight.
    const glm::vec4 clip =
        viewProjection *
        glm::vec4(marker.transform().position() + glm::vec3(0.0f, 0.3f, 0.0f), 1.0f);
    // Dividing by the size of w without its sign keeps left and right as they are for a hunter
    // behind the camera; the floor avoids a division by zero level with it.
    const glm::vec2 ndc = glm::vec2(clip) / std::max(std::abs(clip.w), 1e-4f);
    if (clip.w > 0.0f && std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f) return;
    // Behind the camera the projection mirrors; its sign still says which side it is on.
    glm::vec2 way = ndc * centre;
    // A hunter directly behind has no sideways direction, so the warning points down. This must
    // come before normalize(), which cannot handle a zero vector.
    if (clip.w <= 0.0f && glm::length(way) < 1e-3f) way = {0.0f, -1.0f};
    way = glm::normalize(way);
    // The nearer of the two limits wins. With reach (824, 404) and way (0.8, 0.6) the distances
    // are 1030 and 673, so the badge stops at the top limit, 539 pixels right of centre. An axis
    // the direction does not move along gets a huge value and drops out.
    const float t = std::min(std::abs(way.x) > 1e-6f ? reach.x / std::abs(way.x) : 1e9f,
                             std::abs(way.y) > 1e-6f ? reach.y / std::abs(way.y) : 1e9f);
    glm::vec2 p = centre + way * t;
    // Beside the HUD's pieces at that edge, never under them.
    if (!laidOut) {
      // Collected once a frame, and only when some hunter is really out of view.
      ui.hudPieces(hudPieces_);
      laidOut = true;
    }
    const std::optional<glm::vec2> clear =
        clearOfHud(square(p, 2.0f * badge), hudPieces_, screen, 0.1f * badge);
    if (!clear) return;
    p += *clear;
    const glm::vec2 across{-way.y, way.x};

    // A chevron pointing out at it, then the badge with its portrait.
    const glm::vec2 tip = p + way * (2.0f * badge);
    const glm::vec2 base = p + way * (1.05f * badge);
    const glm::vec2 notch = p + way * (1.4f * badge);
    const auto chevron = [&](float grow, glm::vec4 color) {
      const glm::vec2 t0 = tip + way * grow;
      const glm::vec2 l = base - way * grow + across * (0.95f * badge + grow);
      const glm::vec2 r = base - way * grow - across * (0.95f * badge + grow);
      batch_.triangle(t0, l, notch, color);
      batch_.triangle(t0, notch, r, color);
    };
    // The grown dark chevron goes first, leaving an outline around the red one.
    chevron(0.12f * badge, kOutline);
    chevron(0.0f, kDanger);
    const ScreenRect disc = square(p, badge);
    batch_.box(disc.min - 0.1f * badge, disc.max + 0.1f * badge, kOutline, {1.1f * badge, 1.0f});
    batch_.box(disc.min, disc.max, kDanger, {badge, 1.0f});
    const ScreenRect face = square(p, 0.82f * badge);
    if (const GLuint picture = portraitOf(marker, pictureSize)) {
      batch_.picture(picture, Fill::Picture, face.min, face.max, {0.0f, 0.0f}, {1.0f, 1.0f}, kWhite,
                     {0.82f * badge, 1.0f});
    } else {
      batch_.box(face.min, face.max, {1.0f, 0.93f, 0.9f, 1.0f}, {0.82f * badge, 1.0f});
      text_->icon(iconCodepoint("paw"), face, 1.0f * badge, kDanger, false);
    }
  });
}

void UiRenderer::drawHurtFlash(glm::vec2 screen) {
  const double since = hurtBar_->sinceDrop_s(scene_ ? scene_->clock().time_s : 0.0);
  // The negated test also drops a NaN, and a time before any loss counts as no flash.
  if (!(since >= 0.0) || since >= kHurtFlash_s) return;
  const float k = 1.0f - static_cast<float>(since / kHurtFlash_s);
  // A band inside the screen's edge, deepest at the edge and fading inwards: rings of growing
  // width laid over each other (a ring of `ring` w is a band 2w wide).
  constexpr int kSteps = 10;
  const float band = 0.13f * std::min(screen.x, screen.y);
  // The layers add up: ten at 0.13 come to at most 1 - 0.87^10, about 0.75. Further in, fewer of
  // the rings reach, so the red thins out.
  const glm::vec4 red{0.9f, 0.05f, 0.03f, 0.13f * k};
  for (int i = 1; i <= kSteps; ++i) {
    batch_.box(glm::vec2(0.0f), screen, red,
               {0.0f, 1.5f * band / kSteps, 0.5f * band * static_cast<float>(i) / kSteps});
  }
}

// Draws a placeholder ad with two lines of text, sized by the rectangle itself so that one routine
// serves banners, medium rectangles and the full-screen card.
void UiRenderer::drawTestAd(const ScreenRect& r, std::string_view format, float scale) {
  const glm::vec2 size = r.size();
  batch_.box(r.min, r.max, {0.84f, 0.84f, 0.84f, 1.0f}, {0.76f, 0.76f, 0.76f, 1.0f},
             {4.0f * scale, 1.0f});
  batch_.box(r.min, r.max, {0.45f, 0.45f, 0.45f, 1.0f},
             {4.0f * scale, 1.0f, std::max(1.0f, 2.0f * scale)});
  TextStyle title;
  title.color = {0.18f, 0.18f, 0.2f, 1.0f};
  title.outline = false;
  TextStyle detail = title;
  detail.face = FontFace::Regular;
  detail.color = {0.3f, 0.3f, 0.32f, 1.0f};
  // A 320 by 50 banner counts as a strip, as 50 is below 96; 300 by 250 does not and gets the
  // stacked layout.
  if (size.y < 0.3f * size.x) {
    // A banner's strip: one line, "Test ad" and the format side by side.
    title.px = 0.42f * size.y;
    detail.px = 0.32f * size.y;
    const ScreenRect left{r.min, {r.min.x + 0.36f * size.x, r.max.y}};
    const ScreenRect right{{r.min.x + 0.36f * size.x, r.min.y}, r.max};
    text_->paint("Test ad", left, title);
    text_->paint(format, right, detail);
    return;
  }
  title.px = 0.16f * size.y;
  detail.px = 0.075f * size.y;
  const ScreenRect upper{{r.min.x, r.min.y + 0.5f * size.y}, {r.max.x, r.max.y - 0.12f * size.y}};
  const ScreenRect lower{{r.min.x + 0.05f * size.x, r.min.y + 0.2f * size.y},
                         {r.max.x - 0.05f * size.x, r.min.y + 0.48f * size.y}};
  text_->paint("Test ad", upper, title);
  text_->paint(format, lower, detail);
}

// A saved screenshot: a white flash like a shutter's, then a small note that fades. The capture
// was read before the flash is drawn, so the flash never shows in the picture.
void UiRenderer::drawScreenshotCue(double since_s, glm::vec2 screen) {
  // The flash lies within the note's time: both start together, and the note stays full until 1.3
  // s, then fades over the last half second.
  constexpr float kFlash_s = 0.25f;
  constexpr float kNote_s = 1.8f;
  constexpr float kNoteFade_s = 0.5f;
  const auto t = static_cast<float>(since_s);
  if (t < 0.0f || t > kNote_s) return;
  if (t < kFlash_s) {
    batch_.box({0.0f, 0.0f}, screen, {1.0f, 1.0f, 1.0f, 0.85f * (1.0f - t / kFlash_s)}, {});
  }
  // At 1.55 s this gives 0.25 / 0.5 = half strength.
  const float alpha = std::min(1.0f, (kNote_s - t) / kNoteFade_s);
  // Below the middle, clear of the banner and the countdown at the top.
  const float h = 0.075f * screen.y;
  const float w = 5.2f * h;
  const glm::vec2 centre{0.5f * screen.x, 0.3f * screen.y};
  const ScreenRect note{centre - glm::vec2(0.5f * w, 0.5f * h),
                        centre + glm::vec2(0.5f * w, 0.5f * h)};
  batch_.box(note.min + glm::vec2(0.0f, -0.06f * h), note.max + glm::vec2(0.0f, -0.06f * h),
             {0.0f, 0.0f, 0.0f, 0.3f * alpha}, {0.5f * h, 0.12f * h});
  batch_.box(note.min, note.max, {0.1f, 0.12f, 0.16f, 0.85f * alpha}, {0.5f * h, 1.0f});
  // The tick's area at the left end of the pill; the text starts where it stops.
  const ScreenRect iconAt{note.min + glm::vec2(0.25f * h, 0.0f),
                          {note.min.x + 1.15f * h, note.max.y}};
  text_->icon(iconCodepoint("ok"), iconAt, 0.5f * h, {0.45f, 0.85f, 0.45f, alpha}, false);
  TextStyle style;
  style.px = 0.46f * h;
  style.color = {1.0f, 1.0f, 1.0f, alpha};
  style.outline = false;
  style.wrap = false;
  text_->paint("Screenshot saved",
               {{iconAt.max.x, note.min.y}, {note.max.x - 0.35f * h, note.max.y}}, style);
}

// Draws the placed banners and rectangles first, then a full-screen ad over them if one is
// showing, with its close control and, for a rewarded ad, the reward's progress.
void UiRenderer::drawAds(const SimulatedAdNetwork& ads, glm::vec2 screen) {
  const float scale = screen.y / kAdReferenceHeight;
  ads.forEachPlacement([&](const PlacementView& p) {
    if (!p.shown) return;
    if (p.format == AdFormat::Banner) {
      const ScreenRect r = bannerRect(screen, p.bannerPosition);
      // The strip behind a banner spans the screen's width and appears even before the banner is
      // filled.
      if (p.background.a > 0.0f)
        batch_.box({0.0f, r.min.y}, {screen.x, r.max.y}, p.background, {0.0f, 0.0f});
      if (p.filled) drawTestAd(r, formatName(AdFormat::Banner), scale);
    } else if (p.filled) {
      drawTestAd(mrecRect(screen, p.mrecPosition), formatName(AdFormat::MRec), scale);
    }
  });

  const auto shown = ads.showing();
  if (!shown) return;
  // Full screen and modal: nothing of the game shows through.
  batch_.box({0.0f, 0.0f}, screen, {0.2f, 0.21f, 0.23f, 1.0f}, {0.12f, 0.12f, 0.13f, 1.0f},
             {0.0f, 0.0f});
  const glm::vec2 half{0.34f * screen.x, 0.3f * screen.y};
  const ScreenRect card{0.5f * screen - half, 0.5f * screen + half};
  drawTestAd(card, formatName(shown->format), scale);

  const AdFormatConfig& config = ads.config()[shown->format];
  const double up_s = ads.now_s() - shown->since_s;
  const ScreenRect corner = overlayCloseRect(screen);
  const float side = shortSide(corner);
  char digits[16];
  // The cross replaces the countdown once the ad has been up for the close delay.
  if (up_s >= config.closeDelay_s) {
    batch_.box(corner.min, corner.max, {0.95f, 0.95f, 0.95f, 0.95f}, {0.5f * side, 1.0f});
    text_->icon(iconCodepoint("close"), corner, 0.55f * side, {0.15f, 0.15f, 0.17f, 1.0f}, false);
  } else {
    // The countdown to the close control, in whole seconds.
    const int left = static_cast<int>(std::ceil(config.closeDelay_s - up_s));
    // Rounding up means the count ends on 1 and does not show 0: 4.8 s left reads as 5. to_chars
    // writes no terminator, so the text is passed on by its length.
    const auto end = std::to_chars(digits, digits + sizeof digits, left).ptr;
    batch_.box(corner.min, corner.max, {0.0f, 0.0f, 0.0f, 0.45f}, {0.5f * side, 1.0f});
    batch_.box(corner.min, corner.max, {0.95f, 0.95f, 0.95f, 0.9f},
               {0.5f * side, 1.0f, std::max(1.5f, 0.06f * side)});
    TextStyle count;
    count.px = 0.5f * side;
    text_->paint(std::string_view(digits, static_cast<std::size_t>(end - digits)), corner, count);
  }
  if (shown->format == AdFormat::Rewarded) {
    TextStyle note;
    note.px = 0.045f * screen.y;
    note.face = FontFace::Regular;
    const ScreenRect strip{{0.0f, 0.05f * screen.y}, {screen.x, 0.14f * screen.y}};
    if (up_s >= config.rewardAfter_s) {
      text_->paint("Reward earned: close the ad to collect it", strip, note);
    } else {
      const int left = static_cast<int>(std::ceil(config.rewardAfter_s - up_s));
      char line[64] = "Reward in ";
      // Writes after the ten characters of "Reward in " and holds back three bytes at the end,
      // enough for the " s" that follows.
      auto end = std::to_chars(line + 10, line + sizeof line - 3, left).ptr;
      *end++ = ' ';
      *end++ = 's';
      text_->paint(std::string_view(line, static_cast<std::size_t>(end - line)), strip, note);
    }
  }
}

}  // namespace qv

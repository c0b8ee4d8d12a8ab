#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component_type.h"
#include "platform/core/event_list.h"

namespace qv {

// A float held within 0..1, whichever way it is written: code, scene file or console.
struct UnitInterval {
  float value = 0.0f;
  void set(float v);
};

template <>
struct FieldCodec<UnitInterval> {
  static void load(UnitInterval& out, const nlohmann::json& in, const ObjectResolver& objects);
  static std::string format(const UnitInterval& v) { return FieldCodec<float>::format(v.value); }
  static bool parse(UnitInterval& out, std::string_view text, const ObjectResolver& objects);
};

// Where the lines of a Text sit across its rectangle; they are always centred top to bottom.
enum class TextAlignment : std::uint8_t { Left, Center, Right };

template <>
struct FieldCodec<TextAlignment> {
  static void load(TextAlignment& out, const nlohmann::json& in, const ObjectResolver& objects);
  static std::string format(const TextAlignment& v);
  static bool parse(TextAlignment& out, std::string_view text, const ObjectResolver& objects);
};

// A text label ("Text"). Drawn by the renderer; gameplay only sets the string. A label that
// does not fit its rectangle breaks between words when `wrap` is on, then shrinks until it fits.
class Text final : public Component {
 public:
  std::string text;
  float fontSize = 32.0f;  // in reference-canvas pixels
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = true;
  bool bold = true;  // labels read best in the bold face; body text may turn it off

  static void describe(FieldTableBuilder<Text>& t);
};

// A picture ("Image"): a sprite or a plain colour, optionally drawn only up to its fill amount.
// Life bars are images whose fill amount is the life; it is held within 0..1 as a 32-bit float,
// so a write below 0 reads back as exactly 0.
class Image final : public Component {
 public:
  std::string sprite;  // asset name; empty draws the colour alone
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool filled = false;  // draw only the first fillAmount of the width
  // A drop of this bar is the player being hurt: the screen's edges flash red.
  bool hurtFlash = false;

  static void describe(FieldTableBuilder<Image>& t);

  float fillAmount() const { return fillAmount_.value; }
  // A drop is remembered with its scene time, for the cues that show what was lost.
  void setFillAmount(float amount);

  // What a lag bar behind the fill still shows at scene time `now_s`: where the fill stood
  // before its last drop, held a moment and then closing on the fill. The fill itself when
  // nothing dropped lately.
  float lagAmount(double now_s) const;
  // Seconds since the fill last dropped; a large number when it never did.
  double sinceDrop_s(double now_s) const { return now_s - droppedAt_s_; }

 private:
  UnitInterval fillAmount_{1.0f};
  float lagFrom_ = 1.0f;
  double droppedAt_s_ = -1e9;
};

// A control ("Button"): press and release as the pointer goes down and up on it, click when it
// comes up still on it. A button that is not interactable reacts to nothing, but stays visible.
class Button final : public Component {
 public:
  bool interactable = true;
  // The screen's main action: until it can be pressed the keyboard's focus waits for it, and then
  // lands on it.
  bool lead = false;
  EventList onClick;
  EventList onPress;
  EventList onRelease;

  static void describe(FieldTableBuilder<Button>& t);

  // The pointer's contact with the button, as the UI's hit testing (or the console) reports it.
  void pointerDown();
  void pointerUp(bool stillOver);
  // A pointer went down on it and has not come up yet: the pressed look.
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace qv

/*
 * Holds the behaviour behind the text, image and button widgets: their field tables, the codecs
 * that read and write their special field types, the timing of an image's lag bar, and a button's
 * press state. Values limited to 0..1 go through UnitInterval::set, whether they come from code, a
 * scene file or the console. Button keeps held_ between pointerDown and pointerUp, so a release
 * counts only after an accepted press.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

namespace qv {

void Text::describe(FieldTableBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize, "reference pixels")
      .field("color", &Text::color)
      .field("alignment", &Text::alignment, "left, center or right")
      .field("wrap", &Text::wrap, "break between words when too wide")
      .field("bold", &Text::bold, "DejaVu Sans Bold rather than Sans");
}

namespace {

// Indexed by the enum's value, so the order must match TextAlignment: "center" is at 1, as Center
// is.
constexpr std::array<std::string_view, 3> kAlignmentNames = {"left", "center", "right"};

// The match is exact, so "Center" is refused; on failure `out` keeps its value.
bool alignmentNamed(std::string_view name, TextAlignment& out) {
  for (std::size_t i = 0; i < kAlignmentNames.size(); ++i) {
    if (kAlignmentNames[i] == name) {
      out = static_cast<TextAlignment>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

void FieldCodec<TextAlignment>::load(TextAlignment& out, const nlohmann::json& in,
                                     const ObjectResolver&) {
  // The type is checked first because get_ref throws the JSON library's own error on a value that
  // is not a string.
  if (!in.is_string() || !alignmentNamed(in.get_ref<const std::string&>(), out))
    detail::throwFieldError("expected \"left\", \"center\" or \"right\"");
}

std::string FieldCodec<TextAlignment>::format(const TextAlignment& v) {
  return std::string(kAlignmentNames[static_cast<std::size_t>(v)]);
}

bool FieldCodec<TextAlignment>::parse(TextAlignment& out, std::string_view text,
                                      const ObjectResolver&) {
  return alignmentNamed(text, out);
}

void Image::describe(FieldTableBuilder<Image>& t) {
  t.field("sprite", &Image::sprite, "sprite asset name")
      .field("color", &Image::color)
      .field("filled", &Image::filled, "draw only up to the fill amount")
      .field("fillAmount", &Image::fillAmount_, "0 to 1")
      .field("hurtFlash", &Image::hurtFlash, "a drop flashes the screen's edges red");
}

namespace {
// The lost part stays in view long enough to be read, then closes on the fill.
constexpr double kLagHold_s = 0.25;
constexpr double kLagClose_s = 0.3;
}  // namespace

void Image::setFillAmount(float amount) {
  const float before = fillAmount();
  fillAmount_.set(amount);
  // Compared after clamping, so writing -1 to an empty bar is no drop. A rise or an equal value
  // leaves the lag's start and time alone.
  if (!(fillAmount() < before)) return;
  const double now = time().time_s;
  // Drops that follow while the lag bar still shows extend it from where it stands.
  lagFrom_ = std::max(before, lagAmount(now));
  droppedAt_s_ = now;
}

float Image::lagAmount(double now_s) const {
  const double since = now_s - droppedAt_s_;
  const float fill = fillAmount();
  // The fill itself is the answer before the drop's time, once 0.55 s have passed, or when the
  // fill has risen back to the lag's start.
  if (!(since >= 0.0) || since >= kLagHold_s + kLagClose_s || lagFrom_ <= fill) return fill;
  // After a single drop from 1.0 to 0.6, the lag shows 1.0 for the first 0.25 s, then at 0.4 s
  // closing is 0.15 / 0.3 = 0.5 and it shows 0.8.
  const double closing = std::max(0.0, since - kLagHold_s) / kLagClose_s;
  return fill + (lagFrom_ - fill) * static_cast<float>(1.0 - closing);
}

void UnitInterval::set(float v) {
  // NaN fails both comparisons below and would be stored as it is, so it becomes 0 first.
  if (std::isnan(v)) v = 0.0f;
  value = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void FieldCodec<UnitInterval>::load(UnitInterval& out, const nlohmann::json& in,
                                    const ObjectResolver& objects) {
  float v = 0.0f;
  FieldCodec<float>::load(v, in, objects);
  out.set(v);
}

bool FieldCodec<UnitInterval>::parse(UnitInterval& out, std::string_view text,
                                     const ObjectResolver& objects) {
  float v = 0.0f;
  // Text that is not a number leaves `out` untouched, while a number out of range is accepted and
  // clamped: "1.5" gives 1.
  if (!FieldCodec<float>::parse(v, text, objects)) return false;
  out.set(v);
  return true;
}

void Button::describe(FieldTableBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("lead", &Button::lead,
             "the screen's main action, which the keyboard's focus waits for")
      .field("onClick", &Button::onClick)
      .field("onPress", &Button::onPress)
      .field("onRelease", &Button::onRelease);
}

void Button::pointerDown() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Set before the handlers run, so they already see held() as true.
  held_ = true;
  onPress.invoke();
}

void Button::pointerUp(bool stillOver) {
  if (!held_) return;
  held_ = false;
  // A button disabled during the hold drops the press silently: held_ is cleared, but neither
  // handler list runs.
  if (!interactable || !isActiveAndEnabled()) return;
  onRelease.invoke();
  if (stillOver) onClick.invoke();
}

}  // namespace qv

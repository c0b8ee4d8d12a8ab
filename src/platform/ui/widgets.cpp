#include "platform/ui/widgets.h"

#include <cmath>

namespace qv {

void Text::describe(FieldTableBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize, "reference pixels")
      .field("color", &Text::color);
}

void Image::describe(FieldTableBuilder<Image>& t) {
  t.field("sprite", &Image::sprite, "sprite asset name")
      .field("color", &Image::color)
      .field("filled", &Image::filled, "draw only up to the fill amount")
      .field("fillAmount", &Image::fillAmount_, "0 to 1");
}

void UnitInterval::set(float v) {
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
  if (!FieldCodec<float>::parse(v, text, objects)) return false;
  out.set(v);
  return true;
}

void Button::describe(FieldTableBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("onPress", &Button::onPress)
      .field("onRelease", &Button::onRelease);
}

void Button::pointerDown() {
  if (!interactable || !isActiveAndEnabled()) return;
  held_ = true;
  onPress.invoke();
}

void Button::pointerUp(bool stillOver) {
  if (!held_) return;
  held_ = false;
  if (!interactable || !isActiveAndEnabled()) return;
  onRelease.invoke();
  if (stillOver) onClick.invoke();
}

}  // namespace qv

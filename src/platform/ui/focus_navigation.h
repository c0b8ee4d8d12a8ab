#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/handle.h"
#include "platform/ui/screen_rect.h"

namespace qv {

class Button;
class UiSystem;

enum class FocusDirection : unsigned char { Up, Down, Left, Right };

// The rect nearest to `from` in a direction, among those whose centre lies that way: distance
// along the direction counts once, drift across it twice, so the button straight ahead wins
// over a nearer one off to the side. Empty when nothing lies that way.
std::optional<std::size_t> nearestInDirection(const ScreenRect& from,
                                              std::span<const ScreenRect> candidates,
                                              FocusDirection direction);

// The keyboard's focus over the buttons on screen: the interactable, active buttons of the last
// layout, in drawing order. It never rests on a button that went away or went grey. It starts
// on the screen's main action, the largest button (Play, OK), unless told better; buttons that
// come up (not there a frame ago) take it on their largest one, unless the player has moved
// it and they come up behind it (drawn before the focused button) or beside it (its siblings).
class FocusNavigation {
 public:
  // Brings the focus up to date with the layout; `preferred` is where it goes when it has
  // nowhere to be (the screen's primary action), if that is on screen. With `followNew` false
  // buttons that come up leave the focus where it is (a HUD whose controls come and go). With
  // `waiting`, the screen's main action is still to come: a focus with nowhere to be stays empty
  // rather than taking whatever is up already, though a panel coming up still takes it.
  void refresh(const UiSystem& ui, const Button* preferred, bool followNew = true,
               bool waiting = false);
  void forget();

  Button* focused() const { return focused_.get(); }
  void move(FocusDirection direction);
  void step(bool backwards);

 private:
  std::size_t indexOfFocus() const;
  // The largest button among those picked by index, the first of those alike in size.
  template <class Pick>
  std::optional<std::size_t> largest(Pick pick) const;

  std::vector<Ref<Button>> buttons_;  // focusable, in drawing order
  std::vector<ScreenRect> rects_;
  std::vector<Ref<Button>> before_;
  Ref<Button> focused_;
  bool chosen_ = false;  // the player moved it there
};

}  // namespace qv

#include "platform/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace qv {

std::optional<std::size_t> nearestInDirection(const ScreenRect& from,
                                              std::span<const ScreenRect> candidates,
                                              FocusDirection direction) {
  const glm::vec2 at = from.center();
  std::optional<std::size_t> best;
  float bestScore = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const glm::vec2 d = candidates[i].center() - at;
    // Screen rects count +y up.
    float along = 0.0f;
    float across = 0.0f;
    switch (direction) {
      case FocusDirection::Up:
        along = d.y, across = d.x;
        break;
      case FocusDirection::Down:
        along = -d.y, across = d.x;
        break;
      case FocusDirection::Left:
        along = -d.x, across = d.y;
        break;
      case FocusDirection::Right:
        along = d.x, across = d.y;
        break;
    }
    // Skips candidates level with or behind the start. This also rules out the starting rectangle
    // itself, which move() leaves among the candidates.
    if (!(along > 0.5f)) continue;
    // Sideways distance counts double: a button 100 straight ahead scores 100 and beats one 60
    // ahead but 30 aside, which scores 120. On a tie the earlier candidate stays.
    const float score = along + 2.0f * std::abs(across);
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

void FocusNavigation::forget() {
  buttons_.clear();
  rects_.clear();
  before_.clear();
  focused_ = Ref<Button>();
  chosen_ = false;
}

void FocusNavigation::refresh(const UiSystem& ui, const Button* preferred, bool followNew,
                              bool waiting) {
  std::swap(before_, buttons_);
  buttons_.clear();
  rects_.clear();
  for (const UiElement& e : ui.drawOrder()) {
    if (!e.button || !e.rect || !e.button->interactable || !e.button->isActiveAndEnabled())
      continue;
    buttons_.push_back(Ref<Button>(e.button));
    rects_.push_back(ui.screenRect(*e.rect));
  }
  auto wasThere = [this](std::size_t i) {
    return std::any_of(before_.begin(), before_.end(),
                       [&](const Ref<Button>& old) { return old.get() == buttons_[i].get(); });
  };
  const bool changed = before_.size() != buttons_.size() ||
                       !std::equal(before_.begin(), before_.end(), buttons_.begin());
  if (followNew && changed && !before_.empty()) {
    // A panel came up in front of the focus: its main button takes it. A button that turns up
    // behind or beside it (the shop's unlock and back as the next animal shows) leaves the focus
    // where the player put it; a focus the player has not moved goes to the screen's main button
    // as it comes.
    const std::size_t focus = indexOfFocus();
    const bool placed = focus < buttons_.size() && chosen_;
    const SceneObject* row = placed ? buttons_[focus]->object().parent() : nullptr;
    auto inFront = [&](std::size_t i) {
      return !placed || (i > focus && buttons_[i]->object().parent() != row);
    };
    auto freshInFront = [&](std::size_t i) { return inFront(i) && !wasThere(i); };
    if (auto fresh = largest(freshInFront)) {
      for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].get() == preferred && freshInFront(i)) fresh = i;
      }
      if (chosen_ || focus >= buttons_.size()) {
        focused_ = buttons_[*fresh];
        chosen_ = false;
        return;
      }
      focused_ = Ref<Button>();
    }
  }
  if (indexOfFocus() < buttons_.size()) return;
  chosen_ = false;
  focused_ = Ref<Button>();
  for (const Ref<Button>& b : buttons_) {
    if (b.get() == preferred) focused_ = b;
  }
  if (focused_ || waiting) return;
  if (const auto main = largest([](std::size_t) { return true; })) focused_ = buttons_[*main];
}

template <class Pick>
std::optional<std::size_t> FocusNavigation::largest(Pick pick) const {
  // A row of buttons made alike (a panel's Next, Restart, Home) lays out a hair apart at some
  // screen sizes; only a button clearly larger outranks the first of them.
  constexpr float kClearlyLarger = 1.01f;
  std::optional<std::size_t> best;
  float bestArea = -1.0f;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const glm::vec2 size = rects_[i].size();
    const float area = size.x * size.y;
    if (!pick(i) || !(area > bestArea * kClearlyLarger)) continue;
    bestArea = area;
    best = i;
  }
  return best;
}

std::size_t FocusNavigation::indexOfFocus() const {
  const Button* focus = focused_.get();
  if (!focus) return buttons_.size();
  const auto it = std::find_if(buttons_.begin(), buttons_.end(),
                               [&](const Ref<Button>& b) { return b.get() == focus; });
  return static_cast<std::size_t>(it - buttons_.begin());
}

void FocusNavigation::move(FocusDirection direction) {
  const std::size_t at = indexOfFocus();
  if (at >= buttons_.size()) return;
  if (const auto next = nearestInDirection(rects_[at], rects_, direction)) {
    focused_ = buttons_[*next];
    chosen_ = true;
  }
}

void FocusNavigation::step(bool backwards) {
  if (buttons_.empty()) return;
  const std::size_t n = buttons_.size();
  const std::size_t at = indexOfFocus();
  // Without a focus, either direction lands on the first button, and chosen_ stays as it was.
  if (at >= n) {
    focused_ = buttons_.front();
    return;
  }
  // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 4 buttons,
  // back from 0 gives 3, and forward from 3 gives 0.
  focused_ = buttons_[backwards ? (at + n - 1) % n : (at + 1) % n];
  chosen_ = true;
}

}  // namespace qv

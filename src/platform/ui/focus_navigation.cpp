#include "platform/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    if (!(along > 0.5f)) continue;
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
}

void FocusNavigation::refresh(const UiSystem& ui, const Button* preferred, bool followNew) {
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
  if (followNew && !before_.empty()) {
    // A panel came up: its main button takes the focus.
    if (const auto fresh = largest([&](std::size_t i) { return !wasThere(i); })) {
      focused_ = buttons_[*fresh];
      return;
    }
  }
  if (indexOfFocus() < buttons_.size()) return;
  focused_ = Ref<Button>();
  for (const Ref<Button>& b : buttons_) {
    if (b.get() == preferred) focused_ = b;
  }
  if (focused_) return;
  if (const auto main = largest([](std::size_t) { return true; })) focused_ = buttons_[*main];
}

template <class Pick>
std::optional<std::size_t> FocusNavigation::largest(Pick pick) const {
  std::optional<std::size_t> best;
  float bestArea = -1.0f;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const glm::vec2 size = rects_[i].size();
    if (!pick(i) || !(size.x * size.y > bestArea)) continue;
    bestArea = size.x * size.y;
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
  }
}

void FocusNavigation::step(bool backwards) {
  if (buttons_.empty()) return;
  const std::size_t n = buttons_.size();
  const std::size_t at = indexOfFocus();
  if (at >= n) {
    focused_ = buttons_.front();
    return;
  }
  focused_ = buttons_[backwards ? (at + n - 1) % n : (at + 1) % n];
}

}  // namespace qv

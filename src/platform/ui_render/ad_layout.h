#pragma once

#include <glm/vec2.hpp>

#include "platform/ads/ad_types.h"
#include "platform/ui/screen_rect.h"

namespace qv {

// Where the simulated network's ads sit on a screen, in screen pixels (+y up). Ads are sized in
// the pixels of a 1080-tall screen, as the canvases are: the banner is 320 x 50 and the medium
// rectangle 300 x 250 ad units of 2.2 reference pixels, so the rectangle fits inside the
// 700 x 640 panel the screens show it in.
inline constexpr float kAdUnitRefPx = 2.2f;
inline constexpr float kAdReferenceHeight = 1080.0f;

ScreenRect bannerRect(glm::vec2 screen_px, BannerPosition position);
ScreenRect mrecRect(glm::vec2 screen_px, MRecPosition position);
// The close control of a full-screen ad, top right; taps there close it once it is closable.
ScreenRect overlayCloseRect(glm::vec2 screen_px);

}  // namespace qv

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

// Per level: the countdown and the objective shown on the instruction panel.
struct LevelRow {
  float countdown_s;
  std::string_view objective;
};

inline constexpr int kLevelCount = 10;

// Level numbers arrive from the store, the scene and the console, so none is trusted as an
// index: every per-level table look-up asks isLevelNumber first, and a stored number is read
// into range with clampToLevels (above 9 as 9, below 0 as 0).
constexpr bool isLevelNumber(int32_t level) {
  return level >= 0 && level < kLevelCount;
}
constexpr int32_t clampToLevels(int32_t level) {
  return std::clamp<int32_t>(level, 0, kLevelCount - 1);
}

inline constexpr std::array<LevelRow, kLevelCount> kLevels = {{
    {120.0f, "Attack the Goat and Kill it"},
    {180.0f, "Attack the Civilians and Kill them"},
    {180.0f, "Attack the Pigs and Kill them"},
    {240.0f, "Attack the Civilians and Kill them"},
    {270.0f, "Attack the Civilians & Animals and Kill them"},
    {210.0f, "Attack the Animals and Kill them"},
    {210.0f, "Attack the City, Kill Animals and Citizens"},
    {240.0f, "Attack the Animals and Kill them"},
    {240.0f, "Attack the Civilians and Kill them"},
    {360.0f, "Attack the City, Kill Animals and Citizens"},
}};

// The follow camera's presets, cycled by the camera control: distance and height per preset.
struct CameraPreset {
  float distance;
  float height;
};

inline constexpr std::array<CameraPreset, 5> kCameraPresets = {
    {{8.5f, 4.5f}, {11.0f, 6.0f}, {13.5f, 7.5f}, {16.0f, 9.0f}, {6.0f, 3.0f}}};

// Coins paid for every level won.
inline constexpr int kSuccessCoins = 600;

}  // namespace qv

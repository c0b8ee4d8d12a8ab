#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/component_type.h"

namespace qv {

// Saves the screen as a PNG: on the T key, or from a control. Captures that cannot be written are
// dropped without a word; play goes on.
class TakeScreenshotURP final : public Component {
 public:
  static constexpr const char* kCaptureFile = "Camerascreenshot.png";
  static constexpr const char* kEngineCaptureFile = "GameScreenshot.png";

  static void describe(FieldTableBuilder<TakeScreenshotURP>& t);

  void onCreate() override;
  void onUpdate() override;

  // Captures the frame once it has been drawn, into <data dir>/Camerascreenshot.png.
  void Screenshot_URP();
  // The platform's own capture of the current frame, as "GameScreenshot.png" in the data folder.
  void Screenshot();

 private:
  // `path` is one of the members below, which outlive the sequence.
  Sequence captureAtEndOfFrame(const std::filesystem::path& path);

  std::filesystem::path capturePath_;
  std::filesystem::path engineCapturePath_;
  std::vector<std::uint8_t> pixels_;  // kept between captures so a second one reuses it
};

}  // namespace qv

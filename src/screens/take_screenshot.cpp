#include "screens/take_screenshot.h"

#include "platform/capture/screen_capture.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/ui/ui_system.h"

namespace qv {

void TakeScreenshotURP::describe(FieldTableBuilder<TakeScreenshotURP>& t) {
  t.handler("Screenshot_URP", &TakeScreenshotURP::Screenshot_URP)
      .handler("Screenshot", &TakeScreenshotURP::Screenshot);
}

void TakeScreenshotURP::onCreate() {
  capturePath_ = services().dataDir / kCaptureFile;
  engineCapturePath_ = services().dataDir / kEngineCaptureFile;
}

// Only the frame the key went down in counts, so holding T saves once.
void TakeScreenshotURP::onUpdate() {
  if (const InputState* input = services().input; input && input->pressed(Key::T)) Screenshot_URP();
}

void TakeScreenshotURP::Screenshot_URP() {
  startSequence(captureAtEndOfFrame(capturePath_));
}

// The platform's capture also reads the frame once drawn: a control's handler runs before the
// frame is drawn, when the back buffer holds nothing worth saving.
void TakeScreenshotURP::Screenshot() {
  startSequence(captureAtEndOfFrame(engineCapturePath_));
}

Sequence TakeScreenshotURP::captureAtEndOfFrame(const std::filesystem::path& path) {
  co_await endOfFrame();
  FrameSource* frame = services().frame;
  if (!frame || !captureToPng(*frame, path, pixels_)) co_return;
  if (UiSystem* ui = services().ui) ui->screenshotSaved(time().realTime_s);
}

}  // namespace qv

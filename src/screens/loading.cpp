#include "screens/loading.h"

#include <charconv>

#include "base/vocabulary.h"
#include "platform/core/services.h"
#include "platform/ui/widgets.h"

namespace qv {

void Loading::describe(FieldTableBuilder<Loading>& t) {
  t.field("Fill", &Loading::Fill, "progress bar: fill amount 0..1")
      .field("text", &Loading::text, "percentage label");
}

void Loading::onStart() {
  startSequence(LevelStart());
}

Sequence Loading::LevelStart() {
  co_await wait(kFirstStepWait_s);
  // The bar's fill is worked out from its start rather than summed, so a hundred steps of 0.01
  // end exactly full instead of a rounding error short of it; the image holds it within 0..1.
  const double startFill = Fill ? Fill->fillAmount() : 0.0;
  for (int32_t step = 1; step <= kSteps; ++step) {
    co_await wait(kStepWait_s);
    if (Image* bar = Fill.get())
      bar->setFillAmount(static_cast<float>(startFill + kFillPerStep * step));
    if (Text* label = text.get()) {
      char digits[8];
      const auto end = std::to_chars(digits, digits + sizeof digits, step).ptr;
      label->text.assign(digits, end);
      label->text += '%';
    }
  }
  startSequence(LevelStartup());
}

Sequence Loading::LevelStartup() {
  co_await wait(kFinalWait_s);
  services().loadScene(std::string(scenes::kMainScene));
}

}  // namespace qv

#include <string>
#include <vector>

#include "flow_game.h"
#include "platform/ui/widgets.h"

namespace qv::test {
namespace {

class LoadingScreen : public FlowGame, public ::testing::WithParamInterface<float> {};

// Runs the loading screen to its end and records each label change with its time.
TEST_P(LoadingScreen, CountsEveryPercentThenLoadsThePlaySceneASecondLater) {
  start("Loading");
  Image& bar = at<Image>("Canvas/ProgressBar/Fill");
  const float startFill = GetParam();
  bar.setFillAmount(startFill);
  const double t0 = now();

  std::vector<std::string> labels;
  double firstStep_s = -1.0, lastStep_s = -1.0;
  float fillBeforeLast = -1.0f, fillAtLast = -1.0f;
  while (scene().name() == "Loading" && now() - t0 < 10.0) {
    const float fillBefore = bar.fillAmount();
    frame();
    if (scene().name() != "Loading") break;
    const std::string& label = at<Text>("Canvas/ProgressBar/Percent").text;
    if (labels.empty() ? label != "0%" : label != labels.back()) {
      labels.push_back(label);
      if (labels.size() == 1) firstStep_s = now() - t0;
      if (label == "100%") {
        lastStep_s = now() - t0;
        fillBeforeLast = fillBefore;
        fillAtLast = bar.fillAmount();
      }
    }
  }
  const double loaded_s = now() - t0;

  ASSERT_EQ(labels.size(), 100u);
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i], std::to_string(i + 1) + "%");
  // 1 s, then one 0.02 s wait; each wait ends on a frame, so allow a frame either way.
  EXPECT_NEAR(firstStep_s, 1.02, 2 * kDt_s);
  EXPECT_EQ(scene().name(), "MainScene");
  EXPECT_NEAR(loaded_s - lastStep_s, 1.0, 2 * kDt_s);
  // Exactly full at the end whatever the start; one that started above 0 was full before it.
  EXPECT_EQ(fillAtLast, 1.0f);
  if (startFill > 0.0f) {
    EXPECT_EQ(fillBeforeLast, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(StartingFill, LoadingScreen, ::testing::Values(0.0f, 0.5f));

}  // namespace
}  // namespace qv::test

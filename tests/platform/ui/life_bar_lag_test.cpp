#include <gtest/gtest.h>

#include "platform/ui/widgets.h"
#include "ui_harness.h"

namespace qv::test {
namespace {

constexpr const char* kBar = R"({"objects": [
  {"name": "Bar", "components": [{"type": "Image", "fields": {"filled": true}}]}
]})";

// A drop leaves a lag bar where the fill stood, held long enough to read, then closing on the
// fill; drops that follow while it shows keep it from where it began.
TEST(LifeBarLag, ShowsWhatADropTookThenClosesOnTheFill) {
  UiHarness h;
  h.load(kBar);
  Image& bar = h.get<Image>("Bar");
  const double start = h.scene().clock().time_s;
  EXPECT_FLOAT_EQ(bar.lagAmount(start), 1.0f) << "nothing dropped: the lag is the fill";

  bar.setFillAmount(0.75f);
  EXPECT_FLOAT_EQ(bar.lagAmount(start), 1.0f);
  EXPECT_FLOAT_EQ(bar.lagAmount(start + 0.2), 1.0f) << "held a moment";
  const float closing = bar.lagAmount(start + 0.4);
  EXPECT_LT(closing, 1.0f);
  EXPECT_GT(closing, 0.75f);
  EXPECT_FLOAT_EQ(bar.lagAmount(start + 1.0), 0.75f) << "closed";

  bar.setFillAmount(0.5f);
  EXPECT_FLOAT_EQ(bar.lagAmount(start), 1.0f) << "a second drop at once keeps the first's start";
  bar.setFillAmount(0.9f);
  EXPECT_FLOAT_EQ(bar.lagAmount(start + 1.0), 0.9f) << "a rise shows no lag";
  EXPECT_GT(bar.sinceDrop_s(start + 1.0), 0.9);
}

}  // namespace
}  // namespace qv::test

#include "bot/bot_recall.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr float kFrame_s = 1.0f / 60.0f;

// Steps the recall through `frames` frames from `time_s`, the first creature seen at `at` while
// `inSight` holds; returns the time after the last frame.
float run(BotRecall& recall, float time_s, int frames, glm::vec3 at, bool inSight) {
  for (int i = 0; i < frames; ++i) {
    recall.present()[0] = {at, inSight, true, false};
    time_s += kFrame_s;
    recall.take(time_s);
    at.x += 1.0f;
  }
  return time_s;
}

TEST(BotRecall, LearnsWhatItSawOnlyItsReactionTimeLater) {
  BotRecall casual(0.35f);
  float t = run(casual, 0.0f, 30, {0.0f, 0.0f, 0.0f}, false);
  // In sight from now on, moving a unit a frame: unknown for the next 20 frames (a third of a
  // second), known three frames later.
  t = run(casual, t, 20, {100.0f, 0.0f, 0.0f}, true);
  EXPECT_FALSE(casual.of(0).known);
  run(casual, t, 3, {120.0f, 0.0f, 0.0f}, true);
  ASSERT_TRUE(casual.of(0).known);
  // Where it stood 0.35 s ago, not where it stands now (122).
  EXPECT_GE(casual.of(0).at.x, 100.0f);
  EXPECT_LT(casual.of(0).at.x, 103.0f);

  BotRecall expert(0.0f);
  run(expert, 0.0f, 1, {7.0f, 0.0f, 0.0f}, true);
  EXPECT_TRUE(expert.of(0).known);
  EXPECT_FLOAT_EQ(expert.of(0).at.x, 7.0f);
}

TEST(BotRecall, RemembersACreatureWhereItWasLastSeen) {
  BotRecall recall(0.35f);
  float t = run(recall, 0.0f, 60, {0.0f, 0.0f, 0.0f}, true);  // last seen at x = 59
  const float lastSeen_s = t;
  t = run(recall, t, 120, {500.0f, 0.0f, 0.0f}, false);
  EXPECT_TRUE(recall.of(0).known);
  EXPECT_FLOAT_EQ(recall.of(0).at.x, 59.0f);
  EXPECT_NEAR(recall.of(0).seen_s, lastSeen_s, 1e-4f);
  // A creature never seen stays unknown, however long the run.
  EXPECT_FALSE(recall.of(1).known);
}

TEST(BotRecall, LooksForAMovingCreatureAheadOfItsLastSighting) {
  // Running a unit a frame (60 units a second) until it leaves sight at x = 59.
  BotRecall recall(0.35f);
  float t = run(recall, 0.0f, 60, {0.0f, 0.0f, 0.0f}, true);
  t = run(recall, t, 40, {500.0f, 0.0f, 0.0f}, false);
  const float sinceSeen_s = t - recall.of(0).seen_s;
  ASSERT_LT(sinceSeen_s, 1.0f);
  EXPECT_NEAR(recall.expected(0, t).x, 59.0f + 60.0f * sinceSeen_s, 0.5f);
  // No one guesses further than a second on.
  EXPECT_NEAR(recall.expected(0, t + 10.0f).x, 59.0f + 60.0f, 0.5f);

  // A creature standing still is looked for where it stands.
  BotRecall still(0.35f);
  for (int i = 0; i < 60; ++i) {
    still.present()[0] = {{5.0f, 0.0f, 5.0f}, true, true, false};
    still.take(static_cast<float>(i + 1) * kFrame_s);
  }
  EXPECT_FLOAT_EQ(still.expected(0, 2.0f).x, 5.0f);
}

}  // namespace
}  // namespace qv

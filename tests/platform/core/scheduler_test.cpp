/*
 * Drives sequences and named timers through whole frames of chosen length and checks when, in what
 * order and how often they run. The fixture loads a scene with two Recorders and runs one empty
 * frame; tests then start work on either Recorder and advance time with h.frames. Results arrive
 * in the fixture's log, written by sequences, or in the shared journal, written by Recorder
 * callbacks and cleared before counting. The last test replaces the scene while a sequence is
 * still waiting.
 */
#include <gtest/gtest.h>

#include "test_components.h"

namespace qv::test {
namespace {

struct SchedulerFixture : ::testing::Test {
  Harness h;
  Recorder* a = nullptr;
  Recorder* b = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    h.load([&](Scene& s) {
      a = &s.addComponent<Recorder>(s.createObject("a"));
      b = &s.addComponent<Recorder>(s.createObject("b"));
    });
    // Gets the start callbacks over without moving time. It is frame 1, which is why the first
    // frame a test runs shows up as "@2" in the log.
    h.frames(1, 0.0f);
  }

  // The parameters are taken by value because a coroutine keeps its own copies across waits, while
  // references to the caller's temporaries would dangle after the first one.
  Sequence waits(std::string name, std::vector<float> delays) {
    for (float d : delays) {
      co_await wait(d);
      log.push_back(name + "@" + std::to_string(h.runtime.clock().frameCount));
    }
  }
};

TEST_F(SchedulerFixture, SequenceRunsAtOnceToItsFirstWaitThenResumesOnTheFrameItIsDue) {
  // The lambda captures nothing and gets the log as an argument: captures live in the lambda
  // object, which is gone once this statement ends, before the sequence resumes.
  a->startSequence([](std::vector<std::string>& out) -> Sequence {
    out.push_back("began");
    co_await wait(0.5f);
    out.push_back("half");
  }(log));
  EXPECT_EQ(log, std::vector<std::string>{"began"});
  h.frames(29, 1.0f / 60.0f);  // 0.483 s
  EXPECT_EQ(log.size(), 1u);
  h.frames(1, 1.0f / 60.0f);  // 0.5 s (within float rounding of the sum)
  // Thirty additions of 1/60 may land just below 0.5, so one more frame makes sure the wait is
  // over.
  h.frames(1, 1.0f / 60.0f);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(h.runtime.scene()->scheduler().liveCount(), 0u);
}

TEST_F(SchedulerFixture, DueSequencesResumeInTheOrderTheyWereStarted) {
  b->startSequence(waits("first", {0.3f}));
  a->startSequence(waits("second", {0.1f}));
  b->startSequence(waits("third", {0.2f}));
  // One long frame makes all three due at once. Their due times of 0.3, 0.1 and 0.2 do not affect
  // the order, nor does the owner.
  h.frames(1, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"first@2", "second@2", "third@2"}));
}

TEST_F(SchedulerFixture, StoppingOwnerEndsItsSequencesOnlyAndStopFromInsideFinishesTheStep) {
  a->startSequence(waits("a", {0.1f, 0.1f}));
  b->startSequence(waits("b", {0.1f, 0.1f}));
  a->startSequence([](Recorder& self, std::vector<std::string>& out) -> Sequence {
    co_await wait(0.05f);
    // Ends a's other sequence and this one too, but the running step carries on to its next
    // co_await and is not resumed from there.
    self.stopAll();
    out.push_back("stopper continued its step");
    co_await wait(0.01f);
    out.push_back("never");
  }(*a, log));
  h.frames(5, 0.1f);
  // Frame 2 resumes all three in start order; from then on only b's sequence is left.
  EXPECT_EQ(log, (std::vector<std::string>{"a@2", "b@2", "stopper continued its step", "b@3"}));
}

TEST_F(SchedulerFixture, EndOfFrameWaitResumesAfterAfterUpdateOfTheSameFrame) {
  a->label = "a";
  a->startSequence([](Recorder& self) -> Sequence {
    co_await endOfFrame();
    self.note("end of frame");
  }(*a));
  journal().clear();
  h.frames(1, 0.0f);
  ASSERT_FALSE(journal().empty());
  // The Recorder notes its own after-update callback in the same journal, so being the last entry
  // proves the sequence resumed later than that.
  EXPECT_EQ(journal().back(), "a:end of frame");
}

TEST_F(SchedulerFixture, RepeatingTimerKeepsItsOvershootAndCatchesUpOnLongFrames) {
  a->label = "t";
  a->invokeRepeating("Tick", 0.0f, 0.5f);
  auto ticks = [] { return std::count(journal().begin(), journal().end(), std::string("t:Tick")); };
  journal().clear();
  h.frames(1, 0.3f);  // t=0.3: the first call (due at 0)
  EXPECT_EQ(ticks(), 1);
  h.frames(1, 0.3f);  // t=0.6: due 0.5
  EXPECT_EQ(ticks(), 2);
  h.frames(1, 0.3f);  // t=0.9: next due 1.0, not 1.1
  EXPECT_EQ(ticks(), 2);
  h.frames(1, 0.2f);  // t=1.1
  EXPECT_EQ(ticks(), 3);
  h.frames(1, 1.0f);  // t=2.1: 1.5 and 2.0
  EXPECT_EQ(ticks(), 5);
}

TEST_F(SchedulerFixture, RepeatingTimerFarBehindFiresABoundedNumberOfTimesAndReArmsFromNow) {
  a->label = "t";
  a->invokeRepeating("Tick", 0.0f, 0.5f);
  b->label = "u";
  // A period too short to move a due time of 1e30 when added to it.
  b->invokeRepeating("Tick", 0.0f, 1e-6f);
  auto ticks = [](const char* label) {
    return std::count(journal().begin(), journal().end(), std::string(label) + ":Tick");
  };
  journal().clear();
  // At a period of 0.5 this frame spans 20 million due times; the timer must give up on most of
  // them.
  h.frames(1, 1e7f);
  const auto behind = ticks("t");
  EXPECT_GE(behind, 2);
  EXPECT_LE(behind, 16);
  h.frames(1, 0.4f);  // re-armed half a second after the long frame, not on its old beat
  EXPECT_EQ(ticks("t"), behind);
  h.frames(1, 0.1f);
  EXPECT_EQ(ticks("t"), behind + 1);
  // Adding 1e-6 to 1e30 leaves it unchanged, so catching up by adding periods alone would never
  // end. The journal is not cleared between these frames, so 64 bounds the calls of all of them
  // together.
  h.frames(1, 1e30f);
  EXPECT_LE(ticks("u"), 64);
}

TEST_F(SchedulerFixture, DelayedCallByNameFiresOnceAndUnknownNamesAreIgnored) {
  a->label = "d";
  a->invoke("Tick", 1.0f);
  a->invoke("NoSuchHandler", 0.1f);
  journal().clear();
  h.frames(3, 0.5f);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string("d:Tick")), 1);
  // Zero also shows that the call to the unknown name left nothing waiting.
  EXPECT_EQ(h.runtime.scene()->scheduler().liveCount(), 0u);
}

TEST_F(SchedulerFixture, TimeScaleStretchesWaits) {
  h.runtime.clock().timeScale = 0.5f;
  a->startSequence(waits("slow", {1.0f}));
  // At half speed 1.5 seconds count as 0.75, short of the wait of 1; the next 0.5 adds the missing
  // 0.25.
  h.frames(1, 1.5f);
  EXPECT_TRUE(log.empty());
  h.frames(1, 0.5f);
  EXPECT_EQ(log.size(), 1u);
}

TEST(SceneLoad, RequestedLoadTakesEffectAfterTheHandlerAndEndsTheOldScenesSequences) {
  Harness h;
  Recorder* r = nullptr;
  bool resumed = false;
  h.load([&](Scene& s) { r = &s.addComponent<Recorder>(s.createObject("old")); });
  h.frames(1);
  r->startSequence([](bool& flag) -> Sequence {
    co_await wait(0.1f);
    flag = true;
  }(resumed));
  h.build = [](Scene& s) { s.createObject("new"); };
  h.runtime.requestLoad("Next");
  EXPECT_EQ(h.runtime.scene()->name(), "Test");  // still running code after the request
  auto error = h.runtime.frame(1.0f / 60.0f);
  EXPECT_FALSE(error);
  EXPECT_EQ(h.runtime.scene()->name(), "Next");
  // Twenty frames are about a third of a second, well past the 0.1 wait, so the flag would be set
  // had the sequence survived.
  h.frames(20);
  EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace qv::test

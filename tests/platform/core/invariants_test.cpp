#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "test_components.h"

namespace qv::test {
namespace {

// A class no layer registered.
class Unregistered : public Component {};

// Throws from its update and from a timed sequence; a Recorder beside it must not notice.
class Thrower : public Component {
 public:
  void onUpdate() override { throw std::runtime_error("update went wrong"); }
  void onStart() override { startSequence(failLater()); }
  // The wait moves the throw out of onStart into a later resume, which is a separate way into
  // component code.
  Sequence failLater() {
    co_await wait(0.01f);
    throw std::logic_error("sequence went wrong");
  }
};

// Runs out of memory in its update, or in a timed sequence.
class Starved : public Component {
 public:
  bool inSequence = false;
  void onUpdate() override {
    if (!inSequence) throw std::bad_alloc();
  }
  void onStart() override {
    if (inSequence) startSequence(starveLater());
  }
  Sequence starveLater() {
    co_await wait(0.01f);
    throw std::bad_alloc();
  }
};

// Two unrelated row types, usually of the same size, so a check that compared sizes alone would
// not tell them apart.
struct RowA {
  int a;
};
struct RowB {
  float b;
};
constexpr RowA kRowA{1};

void registerInvariantComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerTestComponents();
  componentRegistry().add<Thrower>("Thrower");
  componentRegistry().add<Starved>("Starved");
  componentRegistry().add<Quiet>("QuietWithRowA", order::kDefault, &kRowA);
}

using InvariantsDeathTest = ::testing::Test;

TEST_F(InvariantsDeathTest, AddingAnUnregisteredComponentClassStopsWithWhere) {
  registerInvariantComponents();
  // A death test runs its statement in a child process, so the harness is built inside it and dies
  // there. The pattern also requires a file and line in the message.
  EXPECT_DEATH(
      {
        Harness h;
        h.load([](Scene& s) { s.addComponent<Unregistered>(s.createObject("o")); });
      },
      "scene.h:[0-9]+: check failed: .*must be registered");
}

TEST_F(InvariantsDeathTest, AFamilyRowReadAsAnotherTypeStops) {
  registerInvariantComponents();
  const ComponentType& type = *componentRegistry().find("QuietWithRowA");
  EXPECT_EQ(type.variant<RowA>().a, 1);
  EXPECT_DEATH(static_cast<void>(type.variant<RowB>()), "check failed: .*family row");
  const ComponentType& plain = *componentRegistry().find("Quiet");
  EXPECT_DEATH(static_cast<void>(plain.variant<RowA>()), "check failed");
}

TEST(Invariants, AnExceptionFromACallbackIsLoggedWithItsComponentAndTheFrameGoesOn) {
  registerInvariantComponents();
  Harness h;
  Recorder* after = nullptr;
  // The thrower is created before the recorder, so a frame cut short by the exception would show
  // as missing "calm:update" entries.
  h.load([&](Scene& s) {
    s.addComponent<Thrower>(s.createObject("Angry"));
    after = &s.addComponent<Recorder>(s.createObject("Calm"));
    after->label = "calm";
  });
  journal().clear();
  ::testing::internal::CaptureStderr();
  h.frames(2);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("CALLBACK: Thrower on \"Angry\" threw from onUpdate: update went wrong"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Thrower on \"Angry\" threw from a timed sequence: sequence went wrong"),
            std::string::npos)
      << log;
  int updates = 0;
  for (const auto& e : journal()) updates += e == "calm:update" ? 1 : 0;
  EXPECT_EQ(updates, 2) << "the component after the thrower still runs every frame";
}

// One component's fault is logged and the frame goes on; memory running out is the program's and
// goes up to its entry point, which ends the run with a message.
TEST(Invariants, MemoryRunningOutInACallbackEndsTheFrame) {
  registerInvariantComponents();
  for (const bool inSequence : {false, true}) {
    Harness h;
    h.load([&](Scene& s) {
      s.addComponent<Starved>(s.createObject("Starved")).inSequence = inSequence;
    });
    EXPECT_THROW(h.frames(3), std::bad_alloc) << (inSequence ? "in a sequence" : "in onUpdate");
  }
}

}  // namespace
}  // namespace qv::test

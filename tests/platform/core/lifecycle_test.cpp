/*
 * Pins the order in which components are created, activated, started, updated and deactivated. The
 * usual method is to let Recorder components add "label:event" entries to a shared journal, clear
 * it, do one thing and compare the whole list, so an extra call fails as surely as a missing one.
 * Code under test therefore has to run between the clear and the comparison. The last tests cover
 * lookup by tag, name and path, and moving an object to another parent.
 */
#include <gtest/gtest.h>

#include "test_components.h"

namespace qv::test {
namespace {

using Strings = std::vector<std::string>;

// The journal without physics steps, for tests about frame order only.
Strings framesOnly() {
  Strings out;
  for (const auto& e : journal()) {
    if (e.find(":step") == std::string::npos) out.push_back(e);
  }
  return out;
}

// The label is set after the component is added. That is early enough while a scene is being
// loaded, since creation waits until the scene is built. In a running scene the create and
// activated entries are logged first, with an empty label.
Recorder& addRecorder(Scene& s, SceneObject& o, const std::string& label) {
  auto& r = s.addComponent<Recorder>(o);
  r.label = label;
  return r;
}

TEST(Lifecycle, CreationAllBeforeAnyStartAndLevelControllerFirst) {
  Harness h;
  h.load([](Scene& s) {
    addRecorder(s, s.createObject("a"), "a");
    // Added second, yet expected first in both create and update, so the position in the scene
    // does not decide its order.
    s.addComponent<First>(s.createObject("controller"));
    addRecorder(s, s.createObject("b"), "b");
  });
  // Each recorder is created and activated before the next one is created, and no start appears
  // until a frame runs.
  EXPECT_EQ(journal(),
            (Strings{"first:create", "a:create", "a:activated", "b:create", "b:activated"}));
  journal().clear();
  // A frame of 0.02 s contains one physics step, which falls after the starts and before the
  // updates.
  h.frames(1, 0.02f);
  EXPECT_EQ(journal(), (Strings{"a:start", "b:start", "a:step", "b:step", "first:update",
                                "a:update", "b:update", "a:after", "b:after"}));
}

// A scene loaded at the end of a frame is live before its first frame: a tap read in that
// frame reaches components that have run their start step.
TEST(Lifecycle, ANewSceneStartsBeforeItsFirstInputIsDelivered) {
  struct InputHooks : FrameHooks {
    void beginFrame() override { journal().push_back("input read"); }
    void deliverInput(Scene&) override { journal().push_back("input delivered"); }
  } hooks;
  registerTestComponents();
  Runtime runtime(
      [](const std::string& name, const Clock& clock, std::string&) {
        auto scene = std::make_unique<Scene>(name, clock, nullptr);
        addRecorder(*scene, scene->createObject("a"), "a");
        return scene;
      },
      hooks);
  runtime.requestLoad("next");
  // The pending load is applied by hand and the journal cleared, so the creation entries are gone
  // and the list below holds the frame alone.
  ASSERT_FALSE(runtime.applyPendingLoad());
  journal().clear();
  runtime.frame(1.0f / 60.0f);
  EXPECT_EQ(journal(),
            (Strings{"input read", "a:start", "input delivered", "a:update", "a:after"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivationAndStartsBeforeItsFirstUpdate) {
  Harness h;
  SceneObject* late = nullptr;
  h.load([&](Scene& s) {
    late = &s.createObject("late");
    late->setActive(false);
    addRecorder(s, *late, "late");
  });
  h.frames(2);
  // Two frames pass without one entry: while its object is inactive, the component does not even
  // get its create call.
  EXPECT_TRUE(journal().empty());

  late->setActive(true);
  // Activation runs create and activated at once, while start waits for the next frame.
  EXPECT_EQ(journal(), (Strings{"late:create", "late:activated"}));
  journal().clear();
  h.frames(1);
  EXPECT_EQ(framesOnly(), (Strings{"late:start", "late:update", "late:after"}));
}

TEST(Lifecycle, ParentDeactivationSilencesChildrenAndEndsTheirSequences) {
  Harness h;
  SceneObject* parent = nullptr;
  Recorder* child = nullptr;
  h.load([&](Scene& s) {
    parent = &s.createObject("parent");
    child = &addRecorder(s, s.createObject("child", parent), "child");
  });
  h.frames(1);
  int resumed = 0;
  // The counter is a parameter, not a capture. The lambda is a temporary that is gone after this
  // statement, and a resumed coroutine would read its captures from a dead object, whereas
  // parameters are kept in the coroutine's own frame.
  child->startSequence([](int& n) -> Sequence {
    co_await wait(0.1f);
    ++n;
  }(resumed));
  journal().clear();
  parent->setActive(false);
  EXPECT_FALSE(child->object().activeInHierarchy());
  // The child's own flag stays on and its effective activity follows the parent, which is why
  // reactivating the parent is enough to bring it back.
  EXPECT_TRUE(child->object().activeSelf());
  h.frames(20);
  EXPECT_EQ(framesOnly(), (Strings{"child:deactivated"}));
  EXPECT_EQ(resumed, 0);

  journal().clear();
  parent->setActive(true);
  h.frames(1);
  // Created and started once only: reactivation is not a new life.
  EXPECT_EQ(framesOnly(), (Strings{"child:activated", "child:update", "child:after"}));
}

TEST(Lifecycle, DestroyedObjectsGoAtFrameEndAndTheirReferencesReadEmpty) {
  Harness h;
  SceneObject* doomed = nullptr;
  Recorder* keeper = nullptr;
  h.load([&](Scene& s) {
    doomed = &s.createObject("doomed");
    s.createObject("leaf", doomed);
    addRecorder(s, *doomed, "doomed");
    keeper = &addRecorder(s, s.createObject("keeper"), "keeper");
  });
  h.frames(1);
  keeper->target = doomed;
  // References are held to the object, to its component and to its child, since destroying the
  // object must empty all three.
  Ref<Recorder> doomedRecorder(doomed->getComponent<Recorder>());
  Ref<SceneObject> leaf(doomed->findChild("leaf"));

  journal().clear();
  // Destroying deactivates at once but keeps the object until the frame ends, so pointers used
  // during the rest of the frame stay good.
  h.runtime.scene()->destroy(*doomed);
  EXPECT_EQ(journal(), (Strings{"doomed:deactivated"}));
  EXPECT_NE(keeper->target.get(), nullptr);  // still there until the frame ends
  h.frames(1);
  EXPECT_EQ(keeper->target.get(), nullptr);
  EXPECT_EQ(doomedRecorder.get(), nullptr);
  EXPECT_EQ(leaf.get(), nullptr);
  // The reference still knows that it was assigned, although get() now returns null.
  EXPECT_TRUE(keeper->target.isSet());
  EXPECT_EQ(h.runtime.scene()->findObject("doomed"), nullptr);
  EXPECT_EQ(h.runtime.scene()->roots().size(), 1u);
}

TEST(Lifecycle, ComponentsThatImplementNothingAreNeverDispatched) {
  registerTestComponents();
  const ComponentType* quiet = componentRegistry().find("Quiet");
  const ComponentType* recorder = componentRegistry().find("Recorder");
  ASSERT_NE(quiet, nullptr);
  // Runs up to Callback::Count, so a callback added to the enum before it is covered without a
  // change here.
  for (int c = 0; c < static_cast<int>(Callback::Count); ++c) {
    EXPECT_FALSE(quiet->implements(static_cast<Callback>(c)));
  }
  EXPECT_TRUE(recorder->implements(Callback::Update));
  EXPECT_FALSE(recorder->implements(Callback::TriggerEnter));
}

TEST(Lifecycle, ComponentAddedDuringUpdateJoinsNextPhase) {
  struct Spawner : Recorder {
    void onUpdate() override {
      if (!spawned) {
        spawned = true;
        // This adds to the scene while its updates are being dispatched. The new component must
        // not be updated in the same pass but must get the after call of this frame.
        auto& r = scene().addComponent<Recorder>(scene().createObject("spawned"));
        r.label = "spawned";
      }
      // Called after the spawn, so "spawner:update" is logged behind the new component's create
      // and activated entries.
      Recorder::onUpdate();
    }
    bool spawned = false;
  };
  static bool registered = false;
  if (!registered) {
    componentRegistry().add<Spawner>("Spawner");
    registered = true;
  }
  Harness h;
  h.load([](Scene& s) {
    auto& sp = s.addComponent<Spawner>(s.createObject("spawner"));
    sp.label = "spawner";
  });
  journal().clear();
  h.frames(1);
  // Created at once (its label is set after), started before the next phase, first called there.
  EXPECT_EQ(framesOnly(), (Strings{"spawner:start", ":create", ":activated", "spawner:update",
                                   "spawned:start", "spawner:after", "spawned:after"}));
}

TEST(Lookup, TagsAreExactAndLookupsSkipInactiveObjects) {
  Harness h;
  h.load([](Scene& s) {
    // Created first and given the same tag and component type as Shown, so a lookup that ignored
    // activity would find this one.
    auto& hidden = s.createObject("Hidden");
    hidden.setTag("Player");
    hidden.setActive(false);
    addRecorder(s, hidden, "hidden");
    auto& shown = s.createObject("Shown");
    shown.setTag("Player");
    addRecorder(s, shown, "shown");
    s.createObject("lower").setTag("player");
  });
  Scene& s = *h.runtime.scene();
  EXPECT_EQ(s.findWithTag(Name("Player"))->name().str(), "Shown");
  EXPECT_EQ(s.findWithTag(Name("PLAYER")), nullptr);
  EXPECT_EQ(s.findWithTag(Name("player"))->name().str(), "lower");
  EXPECT_EQ(s.find<Recorder>()->label, "shown");
  EXPECT_EQ(s.findByName("Hidden"), nullptr);
  EXPECT_NE(s.findObject("Hidden"), nullptr);  // paths reach inactive objects: scene data does
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The leaf starts at (10, 0, 0) + (1, 2, 3) = (11, 2, 3) in the world. The new parent is moved,
// turned by 90 degrees and inactive, so a leaf that kept its local pose would jump, and one that
// ignored its parent's activity would stay active.
TEST(Hierarchy, ReparentingKeepsTheWorldPoseFollowsTheNewParentsActivityAndRefusesCycles) {
  Harness h;
  SceneObject *a = nullptr, *b = nullptr, *leaf = nullptr;
  h.load([&](Scene& s) {
    a = &s.createObject("a");
    a->transform().setPosition({10, 0, 0});
    b = &s.createObject("b");
    b->transform().setPosition({0, 0, 5});
    b->transform().setEulerAngles({0, 90, 0});
    b->setActive(false);
    leaf = &s.createObject("leaf", a);
    leaf->transform().setLocalPosition({1, 2, 3});
    addRecorder(s, *leaf, "leaf");
  });
  const glm::vec3 before = leaf->transform().position();
  journal().clear();
  ASSERT_TRUE(leaf->setParent(b));
  // A small tolerance is needed because the local pose is recomputed through a rotation in
  // floating point.
  EXPECT_LT(glm::length(leaf->transform().position() - before), 1e-5f);
  EXPECT_EQ(h.runtime.scene()->findObject("b/leaf"), leaf);
  EXPECT_EQ(h.runtime.scene()->findObject("a/leaf"), nullptr);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_EQ(journal(), (Strings{"leaf:deactivated"}));
  EXPECT_FALSE(b->setParent(leaf));  // b would end up inside its own child
  // A null parent makes the leaf a root, added at the end of the list. It is active again because
  // the inactive b was all that held it down.
  EXPECT_TRUE(leaf->setParent(nullptr));
  EXPECT_TRUE(leaf->activeInHierarchy());
  EXPECT_EQ(h.runtime.scene()->roots().back(), leaf);
}

}  // namespace
}  // namespace qv::test

/*
 * Checks the number by which a scene tells caches that its hierarchy has changed. A table of
 * edits, each run on a fresh copy of the same small tree, says whether the number must move. The
 * number is read after the scene has settled, after the edit and after the following frames. A
 * last test compares two scenes built in the same way.
 */
#include <gtest/gtest.h>

#include "test_components.h"

namespace qv::test {
namespace {

// A root with two children, the second holding a grandchild; every object carries a Quiet.
Scene& loadTree(Harness& h) {
  registerTestComponents();
  // The returned scene belongs to the harness's runtime, so the reference must not be used after
  // the harness is gone or loads again.
  return h.load([](Scene& s) {
    SceneObject& root = s.createObject("Root");
    s.createObject("A", &root);
    SceneObject& b = s.createObject("B", &root);
    s.createObject("C", &b);
    for (const char* path : {"Root", "Root/A", "Root/B", "Root/B/C"})
      s.addComponent<Quiet>(*s.findObject(path));
  });
}

// The flag says whether the version must differ right after apply, before another frame runs.
// apply is a plain function pointer, so the lambdas in the table cannot capture.
struct Change {
  const char* what;
  bool reshapes;
  void (*apply)(Scene&);
};

const Change kChanges[] = {
    {"an object created", true, [](Scene& s) { s.createObject("New", s.findObject("Root")); }},
    {"a root created", true, [](Scene& s) { s.createObject("Other"); }},
    {"a component added", true, [](Scene& s) { s.addComponent<Quiet>(*s.findObject("Root/A")); }},
    {"an object destroyed", true, [](Scene& s) { s.destroy(*s.findObject("Root/B")); }},
    {"a parent changed", true,
     [](Scene& s) { s.findObject("Root/B/C")->setParent(s.findObject("Root/A")); }},
    {"moved to the root", true, [](Scene& s) { s.findObject("Root/A")->setParent(nullptr); }},
    {"deactivated", false, [](Scene& s) { s.findObject("Root/B")->setActive(false); }},
    {"a component disabled", false,
     [](Scene& s) { s.findObject("Root/A")->getComponent<Quiet>()->setEnabled(false); }},
    {"renamed and moved", false,
     [](Scene& s) {
       // The reference is taken before renaming, since "Root/A" no longer leads to the object
       // afterwards.
       SceneObject& a = *s.findObject("Root/A");
       a.setName("Renamed");
       a.transform().setPosition({1.0f, 2.0f, 3.0f});
     }},
    {"the same parent again", false,
     [](Scene& s) { s.findObject("Root/A")->setParent(s.findObject("Root")); }},
};

TEST(StructureVersion, MovesWithTheHierarchysShapeAndNothingElse) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.what);
    // A new harness for each row keeps one edit from altering the tree that the next row expects.
    Harness h;
    Scene& s = loadTree(h);
    h.frames(2);
    const uint64_t before = s.structureVersion();
    h.frames(3);
    EXPECT_EQ(s.structureVersion(), before) << "steady frames keep the shape";
    change.apply(s);
    // Only a difference is checked, never its size, so one edit may move the version by more than
    // one step.
    EXPECT_EQ(s.structureVersion() != before, change.reshapes);
    // Removing what was destroyed at the end of the frame reshapes again, once.
    h.frames(1);
    const uint64_t settled = s.structureVersion();
    h.frames(2);
    EXPECT_EQ(s.structureVersion(), settled);
  }
}

TEST(StructureVersion, NoTwoScenesShareOne) {
  // Both scenes are alive at once and built by identical steps, so a counter restarting in each
  // scene would give equal numbers.
  Harness first;
  const uint64_t old = loadTree(first).structureVersion();
  Harness second;
  const uint64_t fresh = loadTree(second).structureVersion();
  EXPECT_NE(fresh, old) << "a cache of the first scene must not pass for the second";
  EXPECT_NE(fresh, 0u) << "0 is left for caches that hold nothing";
}

}  // namespace
}  // namespace qv::test

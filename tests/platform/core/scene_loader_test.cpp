/*
 * Loads scenes from JSON text and checks both outcomes: a scene whose objects, components and
 * references match the text, or a null scene with an error that gives the file, the JSON path and
 * the reason. The first test also reads and writes the loaded fields through the component's field
 * table, as text. A parameterised table then pins one exact message per malformed scene, and the
 * last test covers input nested too deeply. All of them go through one helper, which registers the
 * test component types before it loads.
 */
#include "platform/core/scene_loader.h"

#include <gtest/gtest.h>

#include "test_components.h"

namespace qv::test {
namespace {

std::unique_ptr<Scene> load(const std::string& text, std::string& error) {
  registerTestComponents();
  // Static, so that the clock outlives the scenes handed back to the tests; successive loads share
  // it.
  static Clock clock;
  return loadSceneText(text, "scene.json", "Test", clock, nullptr, error);
}

TEST(SceneFile, ObjectsComponentsFieldsAndReferencesLoad) {
  std::string error;
  auto scene = load(R"({"objects": [
    {"name": "Root", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "children": [{"name": "Child", "active": false}],
     "components": [{"type": "Recorder", "fields": {
        "label": "r", "counter": -7, "speed": 8.5, "flag": true, "offset": [0.5, 0, -1],
        "target": "Root/Child", "targets": ["Root", null, "Other Thing"], "numbers": [1, 2, 3]}}]},
    {"name": "Other Thing", "components": [{"type": "Quiet", "enabled": false}]}
  ]})",
                    error);
  ASSERT_TRUE(scene) << error;
  SceneObject* root = scene->findObject("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->tag(), Name("Player"));
  EXPECT_EQ(root->layer(), 3);
  // A turn of 90 degrees about y takes forward from +z to +x. The tolerance allows for rounding in
  // the rotation.
  EXPECT_NEAR(root->transform().forward().x, 1.0f, 1e-6f);
  auto* r = root->getComponent<Recorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->counter, -7);
  EXPECT_EQ(r->speed, 8.5f);
  // References are paths from a root object. Root names its own child here, and "Other Thing"
  // below, which stands later in the file, so they can only be resolved once the objects they name
  // exist.
  EXPECT_EQ(r->target.get(), scene->findObject("Root/Child"));
  ASSERT_EQ(r->targets.size(), 3u);
  // A null entry keeps its place as an empty reference, so the list still has three elements and
  // "Other Thing" stays at index 2.
  EXPECT_EQ(r->targets[1].get(), nullptr);
  EXPECT_EQ(r->targets[2].get(), scene->findObject("Other Thing"));
  EXPECT_FALSE(scene->findObject("Root/Child")->activeSelf());
  EXPECT_FALSE(scene->findObject("Other Thing")->components()[0]->enabled());

  // The console's view of the same fields.
  const FieldTable& t = r->type().fields();
  // Index -1 asks for the whole field; an index from 0 up picks one element of a list, as with
  // "targets" at 1 below.
  EXPECT_EQ(t.field("speed")->format(*r, -1), "8.5");
  EXPECT_EQ(t.field("target")->format(*r, -1), "Root/Child");
  EXPECT_EQ(t.field("targets")->format(*r, 1), "none");
  EXPECT_EQ(t.field("numbers")->format(*r, -1), "[1, 2, 3]");
  EXPECT_EQ(t.field("label")->format(*r, -1), "\"r\"");
  // The list has three numbers, so index 3 is one past the end and gives no text.
  EXPECT_FALSE(t.field("numbers")->format(*r, 3).has_value());
  EXPECT_TRUE(t.field("speed")->parse(*r, -1, "0.1", *scene));
  // The float nearest to 0.1 is not exactly 0.1, yet it is printed in the short form that was
  // typed.
  EXPECT_EQ(t.field("speed")->format(*r, -1), "0.1");
  // A valid start is not enough: "12x" is refused as a whole because of the x.
  EXPECT_FALSE(t.field("counter")->parse(*r, -1, "12x", *scene));
  EXPECT_FALSE(t.field("target")->parse(*r, -1, "Nowhere", *scene));
}

struct BadScene {
  const char* text;
  const char* message;
};

// Adds nothing to the base class; it gives the parameterised test a name to which the table below
// is bound.
class BadSceneFile : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneFile, IsRefusedWithWhereAndWhat) {
  std::string error;
  auto scene = load(GetParam().text, error);
  EXPECT_EQ(scene, nullptr);
  // The whole message is compared, so a change to the wording or to the path format in the loader
  // has to be made in the table too.
  EXPECT_EQ(error, GetParam().message);
}

// Paths count array elements from 0, so /objects/0/scale/1 is the second scale number of the first
// object, and a bare / is the document itself. In the first row column 28, counted from 1, is the
// brace after the stray comma. Number limits come in two steps: 1e400 does not even fit a double,
// while 1e39 does but exceeds the largest float, about 3.4e38. 4294967296 is 2^32, too large for
// any 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFile,
    ::testing::Values(
        BadScene{R"({"objects": [ {"name": "a",} ]})",
                 "scene.json: /: malformed JSON at line 1, column 28: syntax error while parsing "
                 "object key - unexpected '}'; expected string literal"},
        BadScene{R"({"objects": [{"name": "a", "scale": [1, 1e400, 1]}]})",
                 "scene.json: /objects/0/scale/1: number out of range"},
        BadScene{R"({"objects": [{"name": "a", "position": [1e39, 0, 0]}]})",
                 "scene.json: /objects/0/position/0: number beyond the 32-bit float range"},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"speed": -1e39}}]}]})",
            "scene.json: /objects/0/components/0/fields/speed: number beyond the 32-bit float "
            "range"},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"offset": [0, 0, 3.5e38]}}]}]})",
            "scene.json: /objects/0/components/0/fields/offset/2: number beyond the 32-bit float "
            "range"},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"events": [{"target": "a", "component": "Recorder", "handler": 7}]}}]}]})",
            "scene.json: /objects/0/components/0/fields/events/0/handler: expected a string"},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"events": [{"target": "a", "component": ["Recorder"], "handler": "Tick"}]}}]}]})",
            "scene.json: /objects/0/components/0/fields/events/0/component: expected a string"},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"events": [{"target": "a", "component": "Recorder", "handler": "Add", "arg": 4294967296}]}}]}]})",
            "scene.json: /objects/0/components/0/fields/events/0/arg: integer out of the 32-bit "
            "range"},
        BadScene{R"([])", "scene.json: /: expected an object"},
        BadScene{R"({"objects": [], "extra": 1})", "scene.json: /extra: unknown key"},
        BadScene{R"({"objects": [{"tag": "x"}]})",
                 "scene.json: /objects/0/name: every object needs a non-empty name"},
        BadScene{R"({"objects": [{"name": "a"}, {"name": "a"}]})",
                 "scene.json: /objects/1/name: \"a\" is already the name of a sibling"},
        BadScene{R"({"objects": [{"name": "a", "layer": 40}]})",
                 "scene.json: /objects/0/layer: expected a layer number from 0 to 31"},
        BadScene{R"({"objects": [{"name": "a", "position": [1, 2]}]})",
                 "scene.json: /objects/0/position: expected an array of 3 numbers"},
        BadScene{R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
                 "scene.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"speeed": 1}}]}]})",
            "scene.json: /objects/0/components/0/fields/speeed: Recorder has no field \"speeed\""},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"counter": 1.5}}]}]})",
            "scene.json: /objects/0/components/0/fields/counter: expected an integer"},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"counter": 4294967296}}]}]})",
            "scene.json: /objects/0/components/0/fields/counter: integer out of the 32-bit range"},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"targets": ["a", "a/b"]}}]}]})",
            "scene.json: /objects/0/components/0/fields/targets/1: no object at path \"a/b\""},
        BadScene{
            R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"offset": [0, "1", 2]}}]}]})",
            "scene.json: /objects/0/components/0/fields/offset/1: expected a number"},
        BadScene{R"({"objects": [{"name": "a", "children": [{"name": "b", "colour": 1}]}]})",
                 "scene.json: /objects/0/children/0/colour: unknown key"}));

// A file nested deeper than any scene needs is refused before anything recurses through it.
TEST(SceneFile, DeepNestingIsRefusedWithItsLimit) {
  // Builds a chain of objects, each the only child of the one before: nested(2) is one root "n"
  // with one child "n" whose own children list is empty. Names must be unique only among siblings,
  // so repeating "n" is allowed.
  const auto nested = [](int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
  };
  std::string error;
  EXPECT_TRUE(load(nested(kMaxSceneDepth - 1), error)) << error;
  // One level too many for objects, but each object adds just two JSON levels, itself and its
  // children array. That makes about 400, below the general limit of 1000, so the error is the one
  // about objects.
  EXPECT_FALSE(load(nested(kMaxSceneDepth + 1), error));
  EXPECT_NE(error.find(": objects nested deeper than 200 levels"), std::string::npos) << error;
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(error.rfind("scene.json: /objects/0/children/0/", 0), 0u) << error;
  EXPECT_FALSE(load(nested(9000), error));
  // 9000 objects break both the object limit and the JSON limit, so only the words common to the
  // two messages are checked.
  EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
  // Bare arrays contain no objects at all, so here the general JSON limit has to stop the input.
  // The path in the message grows with the depth, hence the cut to 80 characters in the failure
  // output.
  EXPECT_FALSE(load(std::string(100000, '[') + std::string(100000, ']'), error));
  EXPECT_EQ(error.rfind("scene.json: /0/0/0/", 0), 0u) << error.substr(0, 80);
  EXPECT_TRUE(error.ends_with(": nested deeper than 1000 levels")) << error.substr(0, 80);
}

}  // namespace
}  // namespace qv::test

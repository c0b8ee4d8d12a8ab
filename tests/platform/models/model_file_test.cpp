/*
 * Loads models from JSON and checks either the resulting ModelDef or the exact error text. The
 * shipped-model tests read assets/models and need QV_SOURCE_DIR; kShipped is their shared table,
 * compared with the folder in both directions, so adding a model takes both a file and a row. The
 * ModelFile tests pass text through load(), with small builders composing the JSON so that each
 * case shows only the piece that matters. The ModelFolder tests write real files to a temporary
 * folder to cover file checks and the caching in ModelLibrary.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/render/model.h"

namespace qv::test {
namespace {

// EXPECT_NE records a failure but lets the function go on, so a null root still needs the "."
// fallback: a path cannot be built from a null pointer.
std::filesystem::path modelFolder() {
  const char* root = std::getenv("QV_SOURCE_DIR");
  EXPECT_NE(root, nullptr) << "QV_SOURCE_DIR must point at the repository";
  return std::filesystem::path(root ? root : ".") / "assets" / "models";
}

// One row for each shipped model. The name is the file's stem and also the name the loaded model
// must report. Both height limits are inclusive, apart from a millimetre of slack.
struct Shipped {
  const char* name;
  Rig rig;
  float minHeight_m;  // the model's top at rest
  float maxHeight_m;
};

// Every model the scenes may name, with the height a player expects of it.
constexpr Shipped kShipped[] = {
    {"bear", Rig::Quadruped, 1.2f, 2.0f},
    {"buffalo", Rig::Quadruped, 1.5f, 2.2f},
    {"bull", Rig::Quadruped, 1.5f, 2.2f},
    {"cheetah", Rig::Quadruped, 0.8f, 1.4f},
    {"crocodile", Rig::Quadruped, 0.35f, 0.8f},
    {"elephant", Rig::Quadruped, 2.7f, 3.8f},
    {"giraffe", Rig::Quadruped, 4.2f, 5.2f},
    {"gorilla", Rig::Quadruped, 1.3f, 2.0f},
    {"hippo", Rig::Quadruped, 1.3f, 2.0f},
    {"hyena", Rig::Quadruped, 0.8f, 1.5f},
    {"lion", Rig::Quadruped, 1.0f, 1.7f},
    {"lioness", Rig::Quadruped, 0.9f, 1.5f},
    {"rhino", Rig::Quadruped, 1.5f, 2.3f},
    {"tiger", Rig::Quadruped, 1.0f, 1.7f},
    {"cow", Rig::Quadruped, 1.4f, 2.0f},
    {"gazelle", Rig::Quadruped, 0.9f, 1.7f},
    {"goat", Rig::Quadruped, 0.7f, 1.2f},
    {"pig", Rig::Quadruped, 0.6f, 1.1f},
    {"sheep", Rig::Quadruped, 0.7f, 1.2f},
    {"zebra", Rig::Quadruped, 1.5f, 2.3f},
    {"civilian_male", Rig::Biped, 1.65f, 1.9f},
    {"civilian_male1", Rig::Biped, 1.65f, 1.95f},
    {"civilian_male2", Rig::Biped, 1.65f, 1.9f},
    {"civilian_female", Rig::Biped, 1.6f, 1.85f},
    {"civilian_female1", Rig::Biped, 1.6f, 1.85f},
    {"civilian_female2", Rig::Biped, 1.6f, 1.85f},
    {"guard", Rig::Biped, 1.65f, 1.95f},
    {"player_wolf", Rig::Quadruped, 0.9f, 1.5f},
    {"player_jaguar", Rig::Quadruped, 0.9f, 1.5f},
    {"player_polarbear", Rig::Quadruped, 1.4f, 2.4f},
    {"player_sabertooth", Rig::Quadruped, 1.4f, 2.4f},
    {"remains", Rig::Static, 0.1f, 0.6f},
    {"ground", Rig::Static, 0.0f, 0.0f},
    {"sand", Rig::Static, 0.0f, 0.0f},
    {"path", Rig::Static, 0.0f, 0.0f},
    {"water", Rig::Static, 0.0f, 0.0f},
    {"building", Rig::Static, 8.0f, 14.0f},
    {"house", Rig::Static, 5.0f, 8.0f},
    {"barn", Rig::Static, 6.0f, 10.0f},
    {"hut", Rig::Static, 3.0f, 6.0f},
    {"church", Rig::Static, 18.0f, 24.0f},
    {"tree_round", Rig::Static, 3.5f, 6.0f},
    {"tree_cone", Rig::Static, 4.5f, 7.0f},
    {"acacia", Rig::Static, 3.5f, 6.0f},
    {"palm", Rig::Static, 5.0f, 8.0f},
    {"bush", Rig::Static, 0.6f, 1.5f},
    {"rock", Rig::Static, 0.4f, 1.2f},
    {"rock_large", Rig::Static, 1.5f, 3.5f},
    {"fence", Rig::Static, 0.9f, 1.4f},
    {"hay", Rig::Static, 1.0f, 1.6f},
    {"reeds", Rig::Static, 1.0f, 2.2f},
    {"well", Rig::Static, 2.0f, 3.0f},
    {"car", Rig::Static, 1.3f, 1.8f},
    // The edges of the levels: taller than an animal's head, so none looks passable.
    {"hedge", Rig::Static, 1.6f, 2.4f},
    {"stone_wall", Rig::Static, 1.6f, 2.6f},
    {"rock_wall", Rig::Static, 1.8f, 2.8f},
};

TEST(ShippedModels, EveryOneLoadsWithItsRigAndARealisticHeight) {
  for (const Shipped& s : kShipped) {
    // Adds the model's name to each failure below, since all rows share the same lines.
    SCOPED_TRACE(s.name);
    std::string error;
    auto model = loadModelFile(modelFolder() / (std::string(s.name) + ".json"), error);
    // ASSERT rather than EXPECT, because the next lines dereference the model. One model that
    // fails to load therefore ends the whole test, and later rows go unchecked.
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->name, s.name);
    EXPECT_EQ(model->rig, s.rig);
    // Only the top is compared, not top minus bottom, so a part reaching below the origin adds
    // nothing. The slack lets rows with limits 0 and 0, such as ground, pass despite float
    // rounding.
    EXPECT_GE(model->boundsMax.y, s.minHeight_m - 1e-3f);
    EXPECT_LE(model->boundsMax.y, s.maxHeight_m + 1e-3f);
    if (s.rig != Rig::Static) {
      // Creatures stand on the ground at their origin, facing +Z.
      EXPECT_NEAR(model->boundsMin.y, 0.0f, 0.06f);
      // Checked before the stride, because the stride limits are multiples of it: legs of 0.5 m
      // allow strides from 0.7 m to 1.5 m.
      EXPECT_GT(model->legLength_m, 0.1f);
      // A walk's stride the legs can cover while planted, neither shuffling nor doing the splits.
      EXPECT_GE(model->stride_m, 1.4f * model->legLength_m);
      EXPECT_LE(model->stride_m, 3.0f * model->legLength_m);
      EXPECT_GT(model->bodyHalfWidth_m, 0.05f);
    }
  }
}

// Each block fills y from -1 to 0 and is 1 wide in x and z. The x and z checks compare extents
// only, so they do not pin where the block is centred.
TEST(ShippedModels, TerrainAndWaterAreUnitBlocksWithTheirTopAtZero) {
  for (const char* name : {"ground", "sand", "path", "water"}) {
    SCOPED_TRACE(name);
    std::string error;
    auto model = loadModelFile(modelFolder() / (std::string(name) + ".json"), error);
    ASSERT_TRUE(model) << error;
    EXPECT_NEAR(model->boundsMax.y, 0.0f, 1e-5f);
    EXPECT_NEAR(model->boundsMin.y, -1.0f, 1e-5f);
    EXPECT_NEAR(model->boundsMax.x - model->boundsMin.x, 1.0f, 1e-5f);
    EXPECT_NEAR(model->boundsMax.z - model->boundsMin.z, 1.0f, 1e-5f);
    // Water is the one block with its own material; the other three must load as opaque.
    EXPECT_EQ(model->material, std::string(name) == "water" ? Material::Water : Material::Opaque);
  }
}

// The reverse of the loading test: that one fails when a row has no file, this one when a file has
// no row.
TEST(ShippedModels, TheFolderHoldsNoModelNobodyNames) {
  std::set<std::string> known;
  for (const Shipped& s : kShipped) known.insert(s.name);
  for (const auto& entry : std::filesystem::directory_iterator(modelFolder())) {
    // Files of other types may lie in the folder. Subfolders are not entered, since
    // directory_iterator is not recursive.
    if (entry.path().extension() != ".json") continue;
    EXPECT_TRUE(known.count(entry.path().stem().string())) << entry.path();
  }
}

TEST(ShippedModels, PlayableAnimalsGrowInTheirShopOrder) {
  // Bulk reads as strength: each hunter is larger than the one before it in the shop.
  const char* order[] = {"player_wolf", "player_jaguar", "player_polarbear", "player_sabertooth"};
  // Starts at 0, so the first animal only has to have some volume.
  float previous = 0.0f;
  for (const char* name : order) {
    std::string error;
    auto model = loadModelFile(modelFolder() / (std::string(name) + ".json"), error);
    ASSERT_TRUE(model) << error;
    const glm::vec3 size = model->boundsMax - model->boundsMin;
    // The volume of the box around the model at rest, not of its parts. A longer tail or wider
    // stance counts as well, so a change to one animal's outline can break its order with its
    // neighbours.
    const float bulk = size.x * size.y * size.z;
    EXPECT_GT(bulk, previous) << name;
    previous = bulk;
  }
}

// "test.json" is the source name that opens each error message, which is why expected messages
// start with it though no such file is read.
std::optional<ModelDef> load(const std::string& text, std::string& error) {
  return loadModelText(text, "test.json", "test", error);
}

// The four legs as children of a body joint. Their y of -0.1 is relative to the body, so with the
// body at 0.6 the hips are 0.5 above the ground. The text has no comma at either end; quadruped()
// supplies the one before it.
const char* const kLegs = R"(
  {"joint": "leg_fl", "at": [0.2, -0.1, 0.4]}, {"joint": "leg_fr", "at": [-0.2, -0.1, 0.4]},
  {"joint": "leg_bl", "at": [0.2, -0.1, -0.4]}, {"joint": "leg_br", "at": [-0.2, -0.1, -0.4]})";

// Builds a quadruped with the joints its rig needs. bodyParts is pasted between the brackets of
// the body's part list, so it must be one or more part objects separated by commas, or empty.
std::string quadruped(const std::string& bodyParts) {
  return R"({"rig": "quadruped", "stride": 1, "root": {"joint": "body", "at": [0, 0.6, 0],
    "parts": [)" +
         bodyParts + R"(], "children": [
    {"joint": "neck", "children": [{"joint": "head", "children": [{"joint": "jaw"}]}]},
    {"joint": "tail"},)" +
         kLegs + "]}}";
}

TEST(ModelFile, AQuadrupedFlattensParentsFirstWithItsBounds) {
  std::string error;
  auto model = load(
      quadruped(
          R"({"shape": "box", "size": [0.4, 0.4, 1.0], "at": [0, 0.1, 0], "color": "#ff8000"})"),
      error);
  ASSERT_TRUE(model) << error;
  // Body, neck, head, jaw and tail make five, and the legs four more.
  ASSERT_EQ(model->joints.size(), 9u);
  // Starts at 1 because joint 0 is the root. With each parent stored before its children, one
  // forward pass over the joints can build every transform from a finished parent.
  for (size_t i = 1; i < model->joints.size(); ++i) {
    EXPECT_LT(model->joints[i].parent, static_cast<int>(i));
    EXPECT_GE(model->joints[i].parent, 0);
  }
  EXPECT_EQ(model->joints[model->jointIndex("jaw")].parent, model->jointIndex("head"));
  EXPECT_EQ(model->joints[model->jointIndex("leg_bl")].role, JointRole::LegBL);
  // An unknown name gives -1, so callers must check before using the result as an index.
  EXPECT_EQ(model->jointIndex("wing"), -1);
  const ModelPart& p = model->joints[0].parts[0];
  EXPECT_EQ(p.shape, Shape::Box);
  EXPECT_FLOAT_EQ(p.color.r, 1.0f);
  // The hex pair 80 is 128, and a channel is divided by 255, so it lands slightly above one half.
  EXPECT_NEAR(p.color.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(p.color.b, 0.0f);
  // The box is centred at 0.6 + 0.1 = 0.7 and is 0.4 high, so it spans 0.5 to 0.9. In z it is 1.0
  // long around 0, which puts the far end at 0.5.
  EXPECT_NEAR(model->boundsMin.y, 0.5f, 1e-5f);
  EXPECT_NEAR(model->boundsMax.y, 0.9f, 1e-5f);
  EXPECT_NEAR(model->boundsMax.z, 0.5f, 1e-5f);
  // Equals the height of the hip joints, 0.6 - 0.1. The legs here have no parts, so the length
  // cannot come from their shapes.
  EXPECT_NEAR(model->legLength_m, 0.5f, 1e-5f);
  // Half the body box's width of 0.4; the legs are also attached at x = 0.2 and -0.2.
  EXPECT_NEAR(model->bodyHalfWidth_m, 0.2f, 1e-5f);
  EXPECT_EQ(model->rig, Rig::Quadruped);
  EXPECT_EQ(model->material, Material::Opaque);
}

// One faulty model and the message it must produce. The label only appears in the failure trace,
// and expected leaves out the "test.json: " that the loop adds.
struct BadCase {
  const char* label;
  std::string text;
  std::string expected;  // "pointer: reason"
};

// Wraps a part in the smallest static model, so a fault in it is reported under /root/parts/0. An
// empty string gives an empty part list.
std::string staticModel(const std::string& part) {
  return R"({"rig": "static", "root": {"joint": "root", "parts": [)" + part + "]}}";
}

// The pointer to a joint that many levels below the root, following the first child each time: 2
// gives /root/children/0/children/0.
std::string deepPointer(int levels) {
  std::string pointer = "/root";
  for (int i = 0; i < levels; ++i) pointer += "/children/0";
  return pointer;
}

// A chain with one child per joint: j0 is the root and "last" hangs depth levels below it, so
// there are depth + 1 joints. Each loop turn opens an object and an array, and the second loop
// closes them in reverse order.
std::string nested(int depth) {
  std::string text = R"({"rig": "static", "root": )";
  for (int i = 0; i < depth; ++i)
    text += R"({"joint": "j)" + std::to_string(i) + R"(", "children": [)";
  text += R"({"joint": "last"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "}";
}

TEST(ModelFile, BadContentNamesThePointerAndTheFault) {
  // Each text has one fault to report, and the pointer leads to the narrowest place: a bad second
  // number in size is /size/1, while a missing key is reported at the object that lacks it. Sizes
  // and strides get two messages, since the range includes 0: -2 is out of range, but 0 passes
  // that check and is refused by the one after it. 1e400 does not fit a double, so it fails as a
  // number before any range applies.
  const BadCase cases[] = {
      {"not json", "{\"rig\": ",
       "/: malformed JSON at line 1, column 9: syntax error while parsing value - unexpected end "
       "of "
       "input; expected '[', '{', or a literal"},
      {"not an object", "[1, 2]", "/: expected an object"},
      {"no rig", R"({"root": {"joint": "root"}})", "/: missing \"rig\""},
      {"no root", R"({"rig": "static"})", "/: missing \"root\""},
      {"unknown rig", R"({"rig": "octopus", "root": {"joint": "r"}})",
       "/rig: unknown rig \"octopus\" (one of static, quadruped, biped)"},
      {"unknown key", R"({"rig": "static", "colour": 1, "root": {"joint": "r"}})",
       "/colour: unknown key"},
      {"rig not a string", R"({"rig": 3, "root": {"joint": "r"}})", "/rig: expected a string"},
      {"negative stride", R"({"rig": "static", "stride": -1, "root": {"joint": "r"}})",
       "/stride: expected a number from 0 to 100"},
      {"zero stride", R"({"rig": "static", "stride": 0, "root": {"joint": "r"}})",
       "/stride: a stride must be above 0"},
      {"unknown material", R"({"rig": "static", "material": "glass", "root": {"joint": "r"}})",
       "/material: unknown material \"glass\" (one of opaque, water)"},
      {"unnamed joint", R"({"rig": "static", "root": {"at": [0, 0, 0]}})",
       "/root: missing \"joint\""},
      {"joint not an object", R"({"rig": "static", "root": {"joint": "r", "children": [4]}})",
       "/root/children/0: expected an object"},
      {"children not an array", R"({"rig": "static", "root": {"joint": "r", "children": {}}})",
       "/root/children: expected an array"},
      {"duplicate joint",
       R"({"rig": "static", "root": {"joint": "r", "children": [{"joint": "a"}, {"joint": "a"}]}})",
       "/root/children/1/joint: \"a\" names another joint already"},
      {"unknown shape", staticModel(R"({"shape": "torus", "size": [1, 1, 1]})"),
       "/root/parts/0/shape: unknown shape \"torus\" (one of box, sphere, capsule, cylinder, "
       "cone)"},
      {"no shape", staticModel(R"({"size": [1, 1, 1]})"), "/root/parts/0: missing \"shape\""},
      {"no size", staticModel(R"({"shape": "box"})"), "/root/parts/0: missing \"size\""},
      {"negative size", staticModel(R"({"shape": "box", "size": [1, -2, 1]})"),
       "/root/parts/0/size/1: expected a number from 0 to 1000"},
      {"flat size", staticModel(R"({"shape": "box", "size": [1, 0, 1]})"),
       "/root/parts/0/size/1: a size must be above 0"},
      {"huge number", staticModel(R"({"shape": "box", "size": [1, 1, 1], "at": [1e400, 0, 0]})"),
       "/root/parts/0/at/0: number out of range"},
      {"far position", staticModel(R"({"shape": "box", "size": [1, 1, 1], "at": [0, 5000, 0]})"),
       "/root/parts/0/at/1: expected a number from -1000 to 1000"},
      {"short vector", staticModel(R"({"shape": "box", "size": [1, 1]})"),
       "/root/parts/0/size: expected an array of 3 numbers"},
      {"string coordinate", staticModel(R"({"shape": "box", "size": [1, "2", 1]})"),
       "/root/parts/0/size/1: expected a number"},
      {"spinning", staticModel(R"({"shape": "box", "size": [1, 1, 1], "rot": [0, 1e9, 0]})"),
       "/root/parts/0/rot/1: expected a number from -3600 to 3600"},
      {"bad colour", staticModel(R"({"shape": "box", "size": [1, 1, 1], "color": "#12345g"})"),
       "/root/parts/0/color: expected a colour \"#rrggbb\""},
      {"short colour", staticModel(R"({"shape": "box", "size": [1, 1, 1], "color": "red"})"),
       "/root/parts/0/color: expected a colour \"#rrggbb\""},
      {"unknown part key",
       staticModel(R"({"shape": "box", "size": [1, 1, 1], "colour": "#ffffff"})"),
       "/root/parts/0/colour: unknown key"},
      {"part not an object", staticModel("7"), "/root/parts/0: expected an object"},
      {"quadruped without legs",
       R"({"rig": "quadruped", "root": {"joint": "body", "children": [{"joint": "neck"},
         {"joint": "head"}, {"joint": "jaw"}, {"joint": "tail"}]}})",
       "/root: a quadruped needs a joint named \"leg_fl\""},
      {"biped without arms",
       R"({"rig": "biped", "root": {"joint": "body", "children": [{"joint": "head"}]}})",
       "/root: a biped needs a joint named \"arm_l\""},
      {"too deep", nested(70), deepPointer(64) + ": joints nested deeper than 64"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    EXPECT_FALSE(load(c.text, error));
    // Compares the whole message, so rewording an error in the loader, or adding a shape, rig or
    // material to its lists, means changing the rows above too.
    EXPECT_EQ(error, std::string("test.json: ") + c.expected);
  }
}

TEST(ModelFile, NestingUpToTheLimitLoads) {
  std::string error;
  // The deepest joint sits 63 levels below the root, making 64 joints in the chain. The "too deep"
  // case above is refused at the joint 64 levels down, so the two tests fix the limit from both
  // sides.
  auto model = load(nested(63), error);
  ASSERT_TRUE(model) << error;
  EXPECT_EQ(model->joints.size(), 64u);
}

// Joints the renderer could not bind would be drawn from past its uniform block, and a flood of
// parts would cost seconds a frame: both are refused at the first one past the limit.
TEST(ModelFile, JointsAndPartsBeyondTheLimitsAreRefused) {
  // A flat model: the root and joints - 1 children directly below it, so the depth limit never
  // comes into play. Only the children carry parts, partsEach for each.
  const auto wide = [](std::size_t joints, std::size_t partsEach) {
    std::string parts;
    for (std::size_t i = 0; i < partsEach; ++i)
      parts += std::string(i ? ", " : "") + R"({"shape": "box", "size": [1, 1, 1]})";
    std::string text = R"({"rig": "static", "root": {"joint": "root", "children": [)";
    for (std::size_t i = 1; i < joints; ++i) {
      text += std::string(i > 1 ? ", " : "") + R"({"joint": "j)" + std::to_string(i) +
              R"(", "parts": [)" + parts + "]}";
    }
    return text + "]}}";
  };
  std::string error;
  // Going by the limits in the messages below, this is 512 / 256 = 2 parts on each of 255
  // children: 510 parts, just within the limit, with the joints exactly at theirs.
  auto most = load(wide(kMaxModelJoints, kMaxModelParts / kMaxModelJoints), error);
  ASSERT_TRUE(most) << error;
  EXPECT_EQ(most->joints.size(), kMaxModelJoints);

  // The root is the first joint, so child i is joint i + 2 when counting from 1. The first joint
  // past 256 is therefore child 255, which is kMaxModelJoints - 1.
  EXPECT_FALSE(load(wide(kMaxModelJoints + 1, 0), error));
  EXPECT_EQ(error, "test.json: /root/children/" + std::to_string(kMaxModelJoints - 1) +
                       ": more than 256 joints, the most the renderer binds");
  // Only the refusal is checked for this larger flood; the message compared below belongs to the
  // next call.
  EXPECT_FALSE(load(wide(1365, 0), error));
  // Two joints stay far below the joint limit, so only the part count can fail. The parts with
  // index 0 to 511 fit, and index 512 is the first one refused.
  EXPECT_FALSE(load(wide(2, kMaxModelParts + 1), error));
  EXPECT_EQ(error, "test.json: /root/children/0/parts/" + std::to_string(kMaxModelParts) +
                       ": more than 512 parts in one model");
}

// Gives each test an empty folder of its own. The name joins the run's random seed and the test's
// name, so tests within one run do not share files.
class ModelFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("qv_models_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that stopped before TearDown may have left files under the same name; they would
    // otherwise show up as models here.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Replaces a file that already exists. The stream is a temporary, so it is flushed and closed at
  // the end of the statement, before a test reads the file back.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name) << text;
  }
  std::filesystem::path folder_;
};

TEST_F(ModelFolder, AFileThatIsNotARegularFileIsRefused) {
  // A directory with a model's extension: the path exists, so it must get a different message from
  // the missing file below. Both use the pointer "/" because no JSON has been read yet.
  std::filesystem::create_directories(folder_ / "dir.json");
  std::string error;
  EXPECT_FALSE(loadModelFile(folder_ / "dir.json", error));
  EXPECT_EQ(error, (folder_ / "dir.json").string() + ": /: not a regular file");
  EXPECT_FALSE(loadModelFile(folder_ / "missing.json", error));
  EXPECT_EQ(error, (folder_ / "missing.json").string() + ": /: no such file");
}

TEST_F(ModelFolder, TheLibraryLoadsOnceAndRefusesBrokenOrStrangeNames) {
  write("rock.json", staticModel(R"({"shape": "sphere", "size": [1, 1, 1]})"));
  write("broken.json", staticModel(R"({"shape": "blob", "size": [1, 1, 1]})"));
  std::filesystem::create_directories(folder_ / "sub");
  // Makes a file that "sub/x" would lead to, so the null expected for that name does not come from
  // the file being absent.
  std::ofstream(folder_ / "sub" / "x.json") << staticModel("");
  ModelLibrary library(folder_);
  const ModelDef* rock = library.find("rock");
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->name, "rock");
  // Compares pointers, not contents: a second lookup must return the same object, so callers can
  // hold on to the result while the library lives.
  EXPECT_EQ(library.find("rock"), rock);
  // A file appearing later does not replace what the run already has.
  write("rock.json", staticModel(""));
  EXPECT_EQ(library.find("rock"), rock);
  EXPECT_EQ(library.find("broken"), nullptr);
  // Asked twice on purpose: a model that failed once must still give null on the next lookup, not
  // a half-built entry.
  EXPECT_EQ(library.find("broken"), nullptr);
  EXPECT_EQ(library.find("missing"), nullptr);
  EXPECT_EQ(library.find("sub/x"), nullptr);
  EXPECT_EQ(library.find("../models/rock"), nullptr);
  EXPECT_EQ(library.find(""), nullptr);
}

}  // namespace
}  // namespace qv::test

// model_sheet: draws models through the game's renderer into one PNG, for looking at them.
//
//   build/model_sheet OUT.png [--poses] [--size PX] [--models DIR] NAME...
//
// One cell per model in its idle pose, or with --poses one row per model across the poses the
// game shows most (idle, two moments of the walk, the run, attack, eat, roar, swim, death).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/capture/png_writer.h"
#include "platform/core/entry_point.h"
#include "platform/gfx/gl_context.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace {

// The label is only printed to the console as a column heading; nothing draws it into the picture.
struct SheetPose {
  const char* label;
  qv::PoseInput input;
};

// The order here is the column order with --poses, and the first entry is also the pose of every
// cell without it, so idle must stay first.
const SheetPose kPoses[] = {
    {"idle", {qv::Pose::Idle, 0.5f, 0.0f, 0.5f}},     {"walk", {qv::Pose::Walk, 0.5f, 0.1f, 0.5f}},
    {"walk", {qv::Pose::Walk, 0.5f, 0.35f, 0.5f}},    {"run", {qv::Pose::Run, 0.5f, 0.3f, 0.5f}},
    {"attack", {qv::Pose::Attack, 0.2f, 0.0f, 0.5f}}, {"eat", {qv::Pose::Eat, 1.0f, 0.0f, 0.5f}},
    {"roar", {qv::Pose::Roar, 0.5f, 0.0f, 0.5f}},     {"swim", {qv::Pose::Swim, 0.5f, 0.3f, 0.5f}},
    {"death", {qv::Pose::Death, 3.0f, 0.0f, 0.5f}},
};

// A soft checker so transparent pixels read as background.
void fillBackground(std::vector<std::uint8_t>& image, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Squares of 16 pixels: x = 20, y = 5 gives 1 + 0, which is odd and so light, while x = 20,
      // y = 20 gives 1 + 1 and is dark.
      const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
      std::uint8_t* p = &image[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = dark ? 200 : 214;
      p[1] = dark ? 208 : 222;
      p[2] = dark ? 216 : 230;
      p[3] = 255;
    }
  }
}

// Lays one size by size RGBA picture over the sheet with its top left corner at (left, top).
// Nothing is clipped, so the whole square must lie inside the image.
void blendCell(std::vector<std::uint8_t>& image, int width, const std::vector<std::uint8_t>& cell,
               int size, int left, int top) {
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* s = &cell[(static_cast<std::size_t>(y) * size + x) * 4];
      std::uint8_t* d = &image[(static_cast<std::size_t>(top + y) * width + left + x) * 4];
      // Source colour is added unscaled and only the background is dimmed: colour 100 at alpha 128
      // over 200 gives 100 + 200 * 127 / 255 = 199. The sheet's own alpha is left at 255.
      const int a = s[3];
      // The picture's colours are already weighted by their coverage.
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<std::uint8_t>(std::min(255, s[c] + d[c] * (255 - a) / 255));
    }
  }
}

// Returns 2, which sets a bad command line apart from the 1 that run gives when drawing or writing
// fails.
int usage() {
  std::fprintf(stderr, "usage: model_sheet OUT.png [--poses] [--size PX] [--models DIR] NAME...\n");
  return 2;
}

}  // namespace

// Parses the arguments, sizes the sheet from the number of names, draws each cell through the
// renderer and writes the PNG last.
static int run(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::filesystem::path out = argv[1];
  bool poses = false;
  int cell = 192;
  std::filesystem::path folder = std::filesystem::path(QV_SOURCE_ASSETS) / "models";
  std::vector<std::string> names;
  // Options and names may be mixed in any order. An option that lacks its value, such as a
  // trailing --size, falls through to the "--" test and ends in the usage text.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--poses") {
      poses = true;
    } else if (arg == "--size" && i + 1 < argc) {
      // Text that is not a number reads as 0 and is raised to 32.
      cell = std::clamp(std::atoi(argv[++i]), 32, 1024);
    } else if (arg == "--models" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg.starts_with("--")) {
      return usage();
    } else {
      names.push_back(arg);
    }
  }
  if (names.empty()) return usage();

  std::string error;
  // The 64 by 64 context does not limit the cells: each picture is requested at its own size and
  // comes back in a buffer.
  auto context =
      qv::GlContext::create({.mode = qv::DisplayMode::Offscreen, .width = 64, .height = 64}, error);
  if (!context) {
    std::fprintf(stderr, "model_sheet: %s\n", error.c_str());
    return 1;
  }
  qv::ModelLibrary library(folder);
  qv::Renderer renderer(*context, library);
  if (!renderer.ready()) return 1;

  // Without --poses the sheet is at most six wide and the row count rounds up: 8 names give 6
  // columns and (8 + 5) / 6 = 2 rows. The check for empty names above keeps columns from being 0.
  const int columns =
      poses ? static_cast<int>(std::size(kPoses)) : std::min(6, static_cast<int>(names.size()));
  const int rows = poses ? static_cast<int>(names.size())
                         : (static_cast<int>(names.size()) + columns - 1) / columns;
  const int width = columns * cell;
  const int height = rows * cell;
  // The cast comes first so that the whole product is computed as size_t rather than int.
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height * 4);
  fillBackground(image, width, height);

  std::vector<std::uint8_t> picture;
  int failures = 0;
  // A model that cannot be drawn leaves its cell as bare background and is counted, so the
  // remaining cells still get drawn. The picture buffer is reused from cell to cell.
  const auto draw = [&](const std::string& name, const qv::PoseInput& pose, int column, int row) {
    if (!renderer.drawModelPicture(name, cell, pose, picture)) {
      ++failures;
      return;
    }
    blendCell(image, width, picture, cell, column * cell, row * cell);
  };
  if (poses) {
    std::printf("columns:");
    for (const SheetPose& p : kPoses) std::printf(" %s", p.label);
    std::printf("\n");
    for (std::size_t r = 0; r < names.size(); ++r) {
      std::printf("row %zu: %s\n", r, names[r].c_str());
      for (std::size_t c = 0; c < std::size(kPoses); ++c) {
        draw(names[r], kPoses[c].input, static_cast<int>(c), static_cast<int>(r));
      }
    }
  } else {
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Fills row by row: with 6 columns, index 7 lands in column 1 of row 1.
      const int c = static_cast<int>(i) % columns;
      const int r = static_cast<int>(i) / columns;
      std::printf("row %d column %d: %s\n", r, c, names[i].c_str());
      draw(names[i], kPoses[0].input, c, r);
    }
  }
  if (!qv::writePng(out, width, height, image.data(), false)) {
    std::fprintf(stderr, "model_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  // The sheet has been written even when some models failed; only the exit status tells.
  return failures == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  return qv::runEntryPoint("model_sheet", [&] { return run(argc, argv); });
}

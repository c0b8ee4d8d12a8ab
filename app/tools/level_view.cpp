// level_view: draws one level of the play scene the way a player first sees it, for looking at
// level content.
//
//   build/level_view LEVEL ANIMAL OUT.png [--top] [--cam N] [--size WxH] [--after SECONDS]
//
// Plays the level headless as level selection starts it (store "Level", the shop's character
// index), closes the instruction panel, lets SECONDS of play pass (default 0.5) and draws the 3D
// world through the game's renderer: from the follow camera at the spawn, or with --top from
// straight above (--cam N: after N taps of the camera control, which steps through its
// presets), an orthographic view of the whole level ground with +z (away from most spawns)
// up the picture and, as the follow camera sees it looking that way, +x to the left.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/capture/png_writer.h"
#include "platform/core/scene.h"
#include "platform/gfx/gl_context.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"
#include "platform/scene_view/view_components.h"
#include "run/console.h"
#include "run/game.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: level_view LEVEL ANIMAL OUT.png [--top] [--cam N] [--size WxH] "
               "[--after SECONDS]\n");
  return 2;
}

// The widest ground of the level's group, so the top view frames all of it.
float groundHalfExtent(qv::Scene& scene, int level) {
  const std::string path = "Levels/Level" + std::to_string(level) + "/Terrain/Surface";
  float half = 80.0f;
  if (qv::SceneObject* surface = scene.findObject(path)) {
    if (auto* mesh = surface->getComponent<qv::MeshRenderer>())
      half = std::max(mesh->scale.x, mesh->scale.z) * 0.5f;
  }
  return half;
}

const char* const kAnimalModels[] = {"player_wolf", "player_jaguar", "player_polarbear",
                                     "player_sabertooth"};

// The follow camera's view and the played animal's model, where the scene does not carry them yet.
void ensureFollowView(qv::Scene& scene, int animal) {
  qv::SceneObject* follow = scene.findObject("Cameras/PlayerCam");
  if (follow && !follow->getComponent<qv::Camera>()) scene.addComponent<qv::Camera>(*follow);
  const std::string mesh = "Players/Animal" + std::to_string(animal) + "/Mesh";
  qv::SceneObject* body = scene.findObject(mesh);
  if (body && !body->getComponent<qv::MeshRenderer>())
    scene.addComponent<qv::MeshRenderer>(*body).model = kAnimalModels[animal];
}

void addTopCamera(qv::Scene& scene, int level, float aspect) {
  qv::SceneObject& eye = scene.createObject("LevelViewTop");
  eye.transform().setPosition({0.0f, 150.0f, 0.0f});
  // Looking straight down with +X to the right of the picture and +Z up it.
  eye.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  auto& camera = scene.addComponent<qv::Camera>(eye);
  const float half = groundHalfExtent(scene, level) * 1.02f;
  camera.orthographicSize = aspect >= 1.0f ? half : half / aspect;
  camera.nearClipPlane = 1.0f;
  camera.farClipPlane = 300.0f;
  camera.depth = 1000;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const int level = std::atoi(argv[1]);
  const int animal = std::atoi(argv[2]);
  const std::filesystem::path out = argv[3];
  if (level < 0 || level > 9 || animal < 0 || animal > 3) return usage();
  bool top = false;
  int width = 0, height = 0;
  double after = 0.5;
  int taps = 0;
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--top") {
      top = true;
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16)
        return usage();
    } else if (arg == "--cam" && i + 1 < argc) {
      taps = std::clamp(std::atoi(argv[++i]), 0, 8);
    } else if (arg == "--after" && i + 1 < argc) {
      after = std::max(0.0, std::atof(argv[++i]));
    } else {
      return usage();
    }
  }
  if (width == 0) {
    width = top ? 1024 : 1280;
    height = top ? 1024 : 720;
  }

  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("level-view-" + std::to_string(getpid()));
  qv::GameOptions options;
  options.dataDir = data;
  qv::Game game(options);
  if (auto error = game.start()) {
    std::fprintf(stderr, "level_view: %s\n", error->c_str());
    return 1;
  }
  std::ostringstream script;
  script << "global.set InAppurchase.count " << animal << "\nprefs.set Level " << level
         << "\nscene.load MainScene\nseconds 2.1\ncall GameManager.StartOk\n";
  for (int t = 0; t < taps; ++t) script << "call GameManager.HippoCamera\n";
  script << "seconds " << after << "\n";
  std::ostringstream console_out;
  std::istringstream in(script.str());
  qv::Console console(game, console_out);
  if (console.run(in, "level view") != 0) {
    std::fprintf(stderr, "level_view: the level would not start:\n%s", console_out.str().c_str());
    std::filesystem::remove_all(data);
    return 1;
  }
  std::filesystem::remove_all(data);

  std::string error;
  auto context = qv::GlContext::create(
      {.mode = qv::DisplayMode::Offscreen, .width = width, .height = height, .vsync = false},
      error);
  if (!context) {
    std::fprintf(stderr, "level_view: %s\n", error.c_str());
    return 1;
  }
  qv::ModelLibrary library(qv::findAssets(std::nullopt) / "models");
  qv::Renderer renderer(*context, library);
  if (!renderer.ready()) return 1;
  qv::Scene& scene = *game.runtime().scene();
  ensureFollowView(scene, animal);
  if (top) addTopCamera(scene, level, static_cast<float>(width) / static_cast<float>(height));
  renderer.drawWorld(scene);

  std::vector<std::uint8_t> pixels;
  qv::GlFrameSource(*context).readPixels(pixels);
  std::vector<std::uint8_t> flipped(pixels.size());
  const auto row = static_cast<std::size_t>(width) * 4;
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
  if (!qv::writePng(out, width, height, flipped.data(), false)) {
    std::fprintf(stderr, "level_view: cannot write %s\n", out.c_str());
    return 1;
  }
  const qv::RenderStats stats = renderer.stats();
  std::printf("level %d animal %d: %d instances, %d culled, %d draw calls\n", level, animal,
              stats.instances, stats.culled, stats.drawCalls);
  return 0;
}

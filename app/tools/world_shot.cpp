// world_shot: the 3D world of the scene a console script ends in, drawn offscreen into a PNG.
//
//   build/world_shot OUT.png SCRIPT [--size W H] [--look EX EY EZ TX TY TZ]
//
// The script runs headless in a fresh data folder, as the console runs it; the renderer then
// draws a few frames of the final scene (the HUD is not drawn), from the scene's own camera or,
// with --look, from a camera at E looking at T.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/capture/png_writer.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/gfx/gl_context.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"
#include "platform/scene_view/view_components.h"
#include "run/console.h"
#include "run/game.h"

int main(int argc, char** argv) {
  int width = 1280;
  int height = 720;
  std::vector<float> look;
  bool usage = argc < 3;
  for (int i = 3; i < argc && !usage; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 2 < argc) {
      width = std::atoi(argv[++i]);
      height = std::atoi(argv[++i]);
    } else if (arg == "--look" && i + 6 < argc) {
      for (int k = 0; k < 6; ++k) look.push_back(std::strtof(argv[++i], nullptr));
    } else {
      usage = true;
    }
  }
  if (usage || width <= 0 || height <= 0) {
    std::fprintf(stderr,
                 "usage: world_shot OUT.png SCRIPT [--size W H] [--look EX EY EZ TX TY TZ]\n");
    return 2;
  }
  std::string error;
  auto context = qv::GlContext::create(
      {.mode = qv::DisplayMode::Offscreen, .width = width, .height = height}, error);
  if (!context) {
    std::fprintf(stderr, "world_shot: %s\n", error.c_str());
    return 1;
  }
  const auto data =
      std::filesystem::temp_directory_path() / ("qv_world_shot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  qv::GameOptions options;
  options.dataDir = data;
  qv::Game game(options);
  std::ifstream script(argv[2]);
  if (!script) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[2]);
    return 2;
  }
  std::ostringstream out;
  qv::Console console(game, out);
  const int status = console.run(script, argv[2]);
  std::fputs(out.str().c_str(), stdout);
  qv::Scene* scene = game.runtime().scene();
  if (status != 0 || !scene) return status != 0 ? status : 1;

  if (!look.empty()) {
    qv::SceneObject& eye = scene->createObject("WorldShotCamera");
    eye.transform().setPosition({look[0], look[1], look[2]});
    eye.transform().lookAt({look[3], look[4], look[5]});
    scene->addComponent<qv::Camera>(eye).depth = 1000;
  }
  qv::ModelLibrary models(qv::findAssets(std::nullopt) / "models");
  qv::Renderer renderer(*context, models);
  for (int i = 0; i < 3; ++i) renderer.drawWorld(*scene);
  qv::GlFrameSource frame(*context);
  std::vector<std::uint8_t> rgba;
  const bool ok = frame.readPixels(rgba) &&
                  qv::writePng(argv[1], frame.width(), frame.height(), rgba.data(), true);
  std::filesystem::remove_all(data);
  const qv::RenderStats s = renderer.stats();
  std::printf("draw calls %d, instances %d, culled %d, triangles %d, shadows %d, bars %d\n",
              s.drawCalls, s.instances, s.culled, s.triangles, s.shadows, s.bars);
  return ok ? 0 : 1;
}

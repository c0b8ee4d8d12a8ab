// world_shot: the 3D world of the scene a console script ends in, drawn offscreen into a PNG.
//
//   build/world_shot OUT.png SCRIPT [WIDTH HEIGHT]
//
// The script runs headless in a fresh data folder, as the console runs it; the renderer then
// draws a few frames of the final scene (the HUD is not drawn).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "game.h"
#include "platform/capture/png_writer.h"
#include "platform/core/runtime.h"
#include "platform/gfx/gl_context.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: world_shot OUT.png SCRIPT [WIDTH HEIGHT]\n");
    return 2;
  }
  const int width = argc == 5 ? std::atoi(argv[3]) : 1280;
  const int height = argc == 5 ? std::atoi(argv[4]) : 720;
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

  qv::ModelLibrary models(qv::findAssets(std::nullopt) / "models");
  qv::Renderer renderer(*context, models);
  for (int i = 0; i < 3; ++i) renderer.drawWorld(*scene);
  qv::GlFrameSource frame(*context);
  std::vector<std::uint8_t> rgba;
  const bool ok = frame.readPixels(rgba) &&
                  qv::writePng(argv[1], frame.width(), frame.height(), rgba.data(), true);
  std::filesystem::remove_all(data);
  const qv::RenderStats s = renderer.stats();
  std::printf("draw calls %d, instances %d, culled %d, triangles %d, bars %d\n", s.drawCalls,
              s.instances, s.culled, s.triangles, s.bars);
  return ok ? 0 : 1;
}

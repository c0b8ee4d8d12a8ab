// ui_sheet SCENE[:STATE] WxH OUT.png: draws one screen of the game offscreen, the way the window
// shows it, and writes the picture. STATE names a moment of the scene (see kScreenStates); with
// none, the scene's first. "ui_sheet list" prints them all.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/entry_point.h"
#include "support/ui_frames.h"

// Returns 0 when the list is printed or the picture is written after a clean script, 2 for
// arguments it can't use, and 1 when the game, the renderers, the script or the writing fails.
static int run(int argc, char** argv) {
  using namespace qv;
  using namespace qv::test;
  if (argc == 2 && std::string(argv[1]) == "list") {
    // A string_view need not end in a null character, so its length is passed as the precision.
    for (const ScreenState& s : kScreenStates)
      std::printf("%.*s:%.*s\n", static_cast<int>(s.scene.size()), s.scene.data(),
                  static_cast<int>(s.name.size()), s.name.data());
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: ui_sheet SCENE[:STATE] WxH OUT.png | ui_sheet list\n");
    return 2;
  }
  const std::string which = argv[1];
  const auto colon = which.find(':');
  // "MainScene:pause" has its colon at 9, giving "MainScene" and "pause". Without a colon, `colon`
  // is npos and substr takes the whole argument.
  const std::string scene = which.substr(0, colon);
  const std::string name = colon == std::string::npos ? "" : which.substr(colon + 1);
  const ScreenState* state = findScreenState(scene, name);
  if (!state) {
    std::fprintf(stderr, "ui_sheet: no screen %s (try ui_sheet list)\n", which.c_str());
    return 2;
  }
  int w = 0, h = 0;
  // Both numbers must be read and be at least 16, so "1920" and "8x600" are refused.
  if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w < 16 || h < 16) {
    std::fprintf(stderr, "ui_sheet: size must read WxH, as 1920x1080\n");
    return 2;
  }

  // The process id keeps runs at the same time apart, so values one script stores don't show up in
  // another's screen.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("ui-sheet-" + std::to_string(getpid()));
  GameOptions options;
  options.dataDir = data;
  Game game(options);
  if (auto error = game.start()) {
    std::fprintf(stderr, "ui_sheet: %s\n", error->c_str());
    return 1;
  }
  std::string error;
  auto frames = UiFrames::create({w, h}, findAssets(std::nullopt), error);
  if (!frames) {
    std::fprintf(stderr, "ui_sheet: %s\n", error.c_str());
    return 1;
  }
  std::string output;
  const bool ok = runScript(game, state->script, output);
  // A failed script doesn't end the run: the picture is still drawn and saved, showing how far the
  // script got, and the exit code becomes 1.
  if (!ok) std::fprintf(stderr, "ui_sheet: the screen's script failed:\n%s", output.c_str());
  frames->draw(game);
  const bool saved = frames->save(argv[3]);
  // Comes before the check of `saved`, so the folder goes even when the picture couldn't be
  // written.
  std::filesystem::remove_all(data);
  if (!saved) {
    std::fprintf(stderr, "ui_sheet: could not write %s\n", argv[3]);
    return 1;
  }
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  return qv::runEntryPoint("ui_sheet", [&] { return run(argc, argv); });
}

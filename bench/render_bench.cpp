/*
 * Measures what the renderer costs per frame on two scenes: a synthetic world built in code and a
 * real level played through the game console. Both are built once, on first use, and kept in
 * function-local statics, so repeated benchmark calls carry on from the state the last one left.
 * Every benchmark draws with the one renderer in Fixture, even those that show the played level.
 * The submit variants call glFinish with the timer paused and the finished variants call it while
 * timed, which is the difference between them. Each run ends by copying the renderer's statistics
 * into the benchmark counters.
 */
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation/animator_component.h"
#include "platform/animation/controller_library.h"
#include "platform/capture/png_writer.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/register_platform.h"
#include "platform/gfx/gl_context.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"
#include "platform/scene_view/view_components.h"
#include "platform/ui/widgets.h"
#include "run/console.h"
#include "run/game.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(QV_SOURCE_DIR) / "assets";

// Sixty creatures index these 27 names modulo the length, so the first six models, lion to bear,
// appear three times and the others twice. Adding or removing a name changes that mix and with it
// the measured load.
constexpr const char* kCreatures[] = {"lion",
                                      "lioness",
                                      "tiger",
                                      "cheetah",
                                      "hyena",
                                      "bear",
                                      "elephant",
                                      "giraffe",
                                      "rhino",
                                      "hippo",
                                      "buffalo",
                                      "zebra",
                                      "gazelle",
                                      "crocodile",
                                      "gorilla",
                                      "bull",
                                      "cow",
                                      "goat",
                                      "pig",
                                      "sheep",
                                      "civilian_male",
                                      "civilian_female",
                                      "civilian_male1",
                                      "civilian_female1",
                                      "guard",
                                      "civilian_male2",
                                      "civilian_female2"};
// Forty props run through these twenty entries twice. tree_round, tree_cone and bush are listed
// twice, so each of them stands four times in the world.
constexpr const char* kProps[] = {"tree_round", "tree_cone",  "acacia",     "palm",      "bush",
                                  "rock",       "rock_large", "house",      "barn",      "hut",
                                  "building",   "fence",      "hay",        "reeds",     "well",
                                  "car",        "church",     "tree_round", "tree_cone", "bush"};
// Assigned by creature index modulo six; Walk is listed twice, so twenty of the sixty creatures
// walk and ten take each other state.
constexpr const char* kStates[] = {"Walk", "Run", "Idle", "Eat", "Walk", "Gallop"};

// A level the size of the heaviest one: ground, a river with its banks, paths, forty props, sixty
// creatures (each with a health bar), the player and its follow and minimap cameras.
struct World {
  // Members are destroyed in reverse order, so the scene goes before the services and the animator
  // library it was given pointers to. Keep scene declared below them.
  qv::Clock clock;
  qv::Services services;
  std::unique_ptr<qv::ControllerLibrary> animators;
  std::unique_ptr<qv::Scene> scene;
  // Non-owning pointers to objects created by the scene. radii runs parallel to it: entry i of
  // both belongs to the same creature, and step() relies on equal lengths.
  std::vector<qv::SceneObject*> walkers;
  std::vector<float> radii;

  World() {
    qv::registerPlatformComponents();
    animators = std::make_unique<qv::ControllerLibrary>(kAssets / "animators");
    services.animators = animators.get();
    scene = std::make_unique<qv::Scene>("bench", clock, &services);
    qv::Scene& s = *scene;
    // Creates an object with a mesh. The scale goes to the renderer and not to the transform, so
    // the transform's own scale is left as it was created.
    const auto meshed = [&](const char* name, const char* model, glm::vec3 at, glm::vec3 scale,
                            qv::SceneObject* parent = nullptr) -> qv::SceneObject& {
      qv::SceneObject& o = s.createObject(name, parent);
      o.transform().setLocalPosition(at);
      auto& r = s.addComponent<qv::MeshRenderer>(o);
      r.model = model;
      r.scale = scale;
      return o;
    };
    // The flat pieces get slightly different heights so that overlapping ones do not share a
    // plane: the river at 0.08 lies over its bank at 0.02, and the crossing at 0.03 over the path
    // at 0.02.
    meshed("Ground", "ground", {0, 0, 0}, {240, 1, 240});
    meshed("Bank", "sand", {-30, 0.02f, 0}, {16, 1, 240});
    meshed("River", "water", {-30, 0.08f, 0}, {10, 1, 240});
    meshed("Path", "path", {10, 0.02f, 0}, {4, 1, 200});
    meshed("Crossing", "path", {0, 0.03f, 30}, {150, 1, 4});

    std::uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned 32-bit wrap-around. Dropping the low
    // 8 bits leaves 24, which a float holds exactly, so dividing by 2^24 gives a value from 0 up
    // to but not including 1. The fixed seed repeats the same sequence on every run, and an extra
    // call anywhere shifts all the values after it.
    const auto next = [&seed]() {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 40; ++i) {
      const glm::vec3 at(next() * 160 - 60, 0, next() * 160 - 80);
      qv::SceneObject& o = meshed("Prop", kProps[i % std::size(kProps)], at, glm::vec3(1.0f));
      o.transform().setEulerAngles({0, next() * 360, 0});
    }
    for (int i = 0; i < 60; ++i) {
      // This placement lasts until the first step(), which puts every walker on its circle.
      const glm::vec3 at(next() * 100 - 40, 0, next() * 100 - 30);
      qv::SceneObject& o =
          meshed("Creature", kCreatures[i % std::size(kCreatures)], at, glm::vec3(1.0f));
      auto& a = s.addComponent<qv::AnimatorComponent>(o);
      a.controller = "creature";
      qv::SceneObject& bar = s.createObject("HealthBar", &o);
      bar.transform().setLocalPosition({0, 2.2f, 0});
      qv::SceneObject& life = s.createObject("Life", &bar);
      auto& image = s.addComponent<qv::Image>(life);
      image.color = {0.1f, 0.8f, 0.1f, 1.0f};
      // The fill lies between 0.3 and 1.0, so no bar is empty; a draw of 0.5 gives 0.65.
      image.setFillAmount(0.3f + 0.7f * next());
      walkers.push_back(&o);
      // Radii run from 3 to 13. step() divides by them, so they must stay above zero.
      radii.push_back(3.0f + next() * 10.0f);
    }
    qv::SceneObject& player = meshed("Player", "player_wolf", {0, 0, 0}, glm::vec3(1.0f));
    s.addComponent<qv::AnimatorComponent>(player).controller = "creature";
    qv::SceneObject& cam = s.createObject("PlayerCam");
    // The camera is not parented to the player, and step() moves neither of them.
    cam.transform().setPosition({0, 3.5f, -6.5f});
    cam.transform().lookAt({0, 1.2f, 4});
    s.addComponent<qv::Camera>(cam).farClipPlane = 300.0f;
    qv::SceneObject& mini = s.createObject("MinimapCamera");
    mini.transform().setPosition({0, 60, 0});
    mini.transform().setEulerAngles({90, 0, 0});
    auto& miniCam = s.addComponent<qv::Camera>(mini);
    miniCam.minimap = true;
    miniCam.orthographicSize = 40.0f;
    // The scene is complete before it begins, and the animation states are chosen after that. The
    // play() calls below dereference getComponent unchecked, which holds because each walker and
    // the player got an AnimatorComponent above.
    s.begin();
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      walkers[i]->getComponent<qv::AnimatorComponent>()->play(kStates[i % std::size(kStates)]);
    }
    player.getComponent<qv::AnimatorComponent>()->play("Idle");
  }

  // Creatures walk their circles; the clock moves on one 60 Hz frame.
  void step() {
    // A fixed step instead of measured time makes the motion depend on the number of frames drawn
    // and not on the speed of the machine.
    clock.deltaTime_s = 1.0f / 60.0f;
    clock.time_s += clock.deltaTime_s;
    const float t = static_cast<float>(clock.time_s);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      qv::Transform& tr = walkers[i]->transform();
      const float r = radii[i];
      // This is the angular speed in radians per second: a radius of 3 gives 0.5, so one round
      // takes about 12.6 s, while a radius of 12 gives 0.125.
      const float speed = 1.5f / r;  // 1.5 m/s along the circle
      // Adding the index as a phase in radians keeps the creatures from moving in unison.
      const float a = t * speed + static_cast<float>(i);
      // Circle centres form a grid of eight columns, 10 apart, with rows 9 apart; i / 8 must stay
      // an integer division. Creature 59 is in column 3 and row 7, so its centre is x = -5, z =
      // 43.
      const glm::vec3 centre(static_cast<float>(i % 8) * 10 - 35, 0,
                             static_cast<float>(i / 8) * 9 - 20);
      tr.setPosition(centre + glm::vec3(std::cos(a) * r, 0, std::sin(a) * r));
      // A yaw of -a turns the +Z axis to (-sin a, cos a), the tangent of the circle in the
      // direction of travel.
      tr.setEulerAngles({0, glm::degrees(-a), 0});
    }
  }
};

// The GL context, renderer and synthetic world shared by the benchmarks. The context is declared
// first so that it is destroyed last, after the renderer and models that were built for it.
struct Fixture {
  std::unique_ptr<qv::GlContext> context;
  std::unique_ptr<qv::ModelLibrary> models;
  std::unique_ptr<qv::Renderer> renderer;
  std::unique_ptr<World> world;
  std::string error;

  Fixture() {
    context = qv::GlContext::create(
        {.mode = qv::DisplayMode::Offscreen, .width = 1280, .height = 720}, error);
    // Leaves renderer and world null with the reason in error. Callers must test renderer before
    // using anything else here.
    if (!context) return;
    // QV_MODELS points the benchmark at another model folder, to measure work in progress.
    const char* folder = std::getenv("QV_MODELS");
    // The override covers models alone: animator controllers, and the assets of the played level,
    // still come from kAssets.
    models = std::make_unique<qv::ModelLibrary>(folder ? std::filesystem::path(folder)
                                                       : kAssets / "models");
    renderer = std::make_unique<qv::Renderer>(*context, *models);
    world = std::make_unique<World>();
    // Thirty frames, half a second of scene time, get first-use work done before anything is
    // measured. The glFinish after them keeps that queued work out of the first timed frame.
    for (int i = 0; i < 30; ++i) {
      world->step();
      renderer->drawWorld(*world->scene);
    }
    glFinish();
    if (const char* png = std::getenv("QV_RENDER_BENCH_PNG")) {
      qv::GlFrameSource frame(*context);
      std::vector<std::uint8_t> rgba;
      // The size must match the 1280 by 720 context created above. When the pixels can't be read,
      // no image is written and the benchmarks go on.
      if (frame.readPixels(rgba)) qv::writePng(png, 1280, 720, rgba.data(), true);
    }
  }
};

// Built on the first call and kept until the process exits. A failed set-up is kept too and is not
// tried again.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// The heaviest shipped level, played: level 9 a second after its start, the game running
// headless between the frames drawn.
struct LevelNine {
  std::filesystem::path data;
  std::unique_ptr<qv::Game> game;
  std::string error;

  LevelNine() {
    // The process id in the name keeps two runs at the same time from sharing saved progress.
    data =
        std::filesystem::temp_directory_path() / ("qv_bench_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    qv::GameOptions options;
    options.dataDir = data;
    options.assetsDir = kAssets;
    game = std::make_unique<qv::Game>(options);
    std::istringstream script(
        "prefs.set Level 9\nscene.load MainScene\nseconds 2.1\ncall GameManager.StartOk\n"
        "seconds 1\n");
    std::ostringstream out;
    qv::Console console(*game, out);
    // Either a failing script or a missing scene counts as failure. The console output goes into
    // error, and the null game is what callers test.
    if (console.run(script, "bench") != 0 || !game->runtime().scene()) {
      error = "level 9 did not start: " + out.str();
      game.reset();
    }
  }
  ~LevelNine() { std::filesystem::remove_all(data); }
  // Valid only while game is not null, since neither pointer is checked here.
  qv::Scene& scene() { return *game->runtime().scene(); }
  // A camera high over the start that sees the whole town at once, the most a frame can hold.
  void overlook() {
    // Nothing removes this camera again, so a second call would add another; levelFrames sees to
    // it that there is one call.
    qv::SceneObject& eye = scene().createObject("Overlook");
    eye.transform().setPosition({0, 30, -95});
    eye.transform().lookAt({0, 0, 10});
    scene().addComponent<qv::Camera>(eye).depth = 100;
  }
};

LevelNine& levelNine() {
  static LevelNine l;
  return l;
}

// Takes one snapshot after the loop, not a sum or average over the iterations. For a moving scene
// the numbers therefore vary with where the run stopped.
void report(benchmark::State& state, const qv::RenderStats& stats) {
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["culled"] = stats.culled;
  state.counters["triangles"] = stats.triangles;
  state.counters["build_ms"] = stats.build_ms;
}

// The CPU side of a frame: walking the scene, posing, culling, filling the buffers and issuing
// the draws. The driver's rasterising runs on after the call returns.
void BM_BuildAndSubmitFrame(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.renderer) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) {
    // Moving the sixty creatures is part of the measured time here.
    f.world->step();
    f.renderer->drawWorld(*f.world->scene);
    state.PauseTiming();
    // Draining the GL queue off the clock stops one frame's rasterising from slowing the
    // submission of the next.
    glFinish();
    state.ResumeTiming();
  }
  report(state, f.renderer->stats());
}
BENCHMARK(BM_BuildAndSubmitFrame)->Unit(benchmark::kMillisecond);

// A whole frame at 1280x720, waited for: what the machine's GL driver sustains.
void BM_FinishedFrame(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.renderer) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) {
    f.world->step();
    f.renderer->drawWorld(*f.world->scene);
    glFinish();
  }
  // A rate counter divides by the measured time: 120 iterations in 2 s report 60 fps.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  report(state, f.renderer->stats());
}
// Wall time is needed because work in driver threads or on the GPU does not show in the CPU time
// of this thread.
BENCHMARK(BM_FinishedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// Shared body of the four level benchmarks: overlook picks the camera, finish decides whether the
// wait for GL is timed.
void levelFrames(benchmark::State& state, bool overlook, bool finish) {
  Fixture& f = fixture();
  LevelNine& level = levelNine();
  if (!f.renderer || !level.game) {
    state.SkipWithError(f.renderer ? level.error.c_str() : f.error.c_str());
    return;
  }
  // Remembers across calls that the overlook camera is in the level. Calls with overlook false run
  // until the first call with true; after that the flag stays set, and a later false call is
  // skipped instead of reporting the wrong view.
  static bool overlooking = false;
  if (overlook && !overlooking) level.overlook();
  overlooking = overlooking || overlook;
  if (overlooking != overlook) {
    state.SkipWithError("runs after the overlook; run it alone");
    return;
  }
  // These draws come before timing, so work done on first sight of this level or view stays out of
  // the result.
  for (int i = 0; i < 10; ++i) f.renderer->drawWorld(level.scene());
  for (auto _ : state) {
    state.PauseTiming();
    // The game advances with the timer paused, so its logic is not counted, unlike step() in the
    // synthetic benchmarks.
    level.game->runtime().frame(1.0f / 60.0f);
    state.ResumeTiming();
    f.renderer->drawWorld(level.scene());
    if (finish) {
      glFinish();
    } else {
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
  }
  if (finish) {
    // Paused sections are left out of the time, so this is the rate of drawing alone, not of the
    // whole game.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  report(state, f.renderer->stats());
}

// Level 9 through the follow camera, as a player sees it.
void BM_LevelNineBuildAndSubmit(benchmark::State& state) {
  levelFrames(state, false, false);
}
// Benchmarks run in the order they are registered, so the follow-camera pair must stay above the
// overlook pair or it would be skipped.
BENCHMARK(BM_LevelNineBuildAndSubmit)->Unit(benchmark::kMillisecond);

void BM_LevelNineFinishedFrame(benchmark::State& state) {
  levelFrames(state, false, true);
}
BENCHMARK(BM_LevelNineFinishedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 9 with the whole town in view.
void BM_LevelNineOverlookBuildAndSubmit(benchmark::State& state) {
  levelFrames(state, true, false);
}
BENCHMARK(BM_LevelNineOverlookBuildAndSubmit)->Unit(benchmark::kMillisecond);

void BM_LevelNineOverlookFinishedFrame(benchmark::State& state) {
  levelFrames(state, true, true);
}
BENCHMARK(BM_LevelNineOverlookFinishedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

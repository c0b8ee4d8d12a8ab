#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

#include "bot/bot_recall.h"
#include "bot/bot_sight.h"
#include "bot/bot_skill.h"
#include "input/input_tap.h"
#include "platform/core/handle.h"

namespace qv {

class Button;
class FightingAnimal;
class GameManager;
class Image;
class NavMesh;
class PlayerButton;
class PlayerCollision;
class Scene;
class SceneObject;

// A player made of code. It enters level `level` with animal `animal` as a person does (picks
// the level's button on level selection, confirms the instruction panel) and plays it through
// the joystick and the action controls only: it reads the scene to choose what to chase and
// never writes gameplay state. Per play frame it allocates nothing.
//
// Every frame it picks the open target nearest by a seeded preference, walks the navmesh path to
// it (to the church side of a civilian that is running, so it flees away from the church), holds
// the attack control when close, veers away from fighting animals that come near, and eats where
// the eat control is up beside the prey it names.
//
// Its skill says what it knows and how well it acts on it: the expert knows where every creature
// stands the moment it moves; the casual player knows only what the follow camera and the minimap
// have shown it, a reaction time late, remembers a creature where it last saw it, explores the
// level's lookouts while it knows of no target, steers a little off line and presses attack only
// once it has decided to strike. Its randomness comes from the seed alone.
class Autoplay final : public InputTap {
 public:
  // A run zone's footprint: a circle round its trigger.
  struct Zone {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
  };

  Autoplay(int level, int animal, std::uint32_t seed, BotSkill skill = BotSkill::kExpert);

  void frameInput(FrameInput& frame) override;
  // Without strikes the bot chases and eats nothing: the level's creatures stay as busy as a
  // hunt makes them, frame after frame, for measuring a steady frame.
  void setStrikes(bool strikes) { strikes_ = strikes; }

 private:
  static constexpr int kMaxTargets = 8;
  static constexpr int kMaxPredators = 24;
  static constexpr int kMaxCorners = 16;
  static constexpr int kMaxChurches = 4;
  static constexpr int kMaxRunZones = 8;
  static constexpr int kMaxLookouts = 16;
  // Creatures as the recall numbers them: the targets first, then the fighting animals.
  static constexpr int kFirstPredator = kMaxTargets;
  static_assert(kMaxTargets + kMaxPredators <= BotRecall::kMaxCreatures);

  struct Target {
    Ref<SceneObject> victim;
    Ref<Image> life;
    int flag = 0;             // the target flag its kill moves
    bool civilian = false;    // runs for the church when frightened
    float preference = 0.0f;  // seeded: added to its distance when choosing
  };
  struct Control {
    Ref<Button> button;
    bool held = false;
    bool byPointer = false;
  };

  void chooseLevel(FrameInput& frame, Scene& scene);
  void confirmInstruction(FrameInput& frame);
  void resolvePlayScene(Scene& scene);
  void play(FrameInput& frame);

  void perceive(FrameInput& frame, float dt_s);
  int chooseTarget(const glm::vec3& at);
  bool targetOpen(const Target& target) const;
  bool targetsLeft() const;
  glm::vec3 goalFor(int target, const glm::vec3& at) const;
  glm::vec3 explore(const glm::vec3& at);
  glm::vec3 steer(const glm::vec3& at, const glm::vec3& goal, float dt_s);
  glm::vec3 offLine(const glm::vec3& direction, float dt_s);
  bool strikeNow(float distance, float dt_s);
  glm::vec3 awayFromPredators(const glm::vec3& at) const;
  glm::vec3 aroundRunZones(const glm::vec3& at, const glm::vec3& direction) const;
  bool frightened(const Target& target) const;
  bool hunting(const FightingAnimal& predator) const;
  bool eatHere(const glm::vec3& at) const;
  bool eatingWins() const;

  void hold(FrameInput& frame, Control& control, bool down);
  void click(FrameInput& frame, Button& button);
  float nextUnit();

  int level_;
  int animal_;
  const SkillTraits& skill_;
  std::uint32_t random_;
  std::uint64_t sceneSerial_ = 0;  // the scene load whose frames sceneFrames_ counts
  int sceneFrames_ = 0;

  bool strikes_ = true;
  bool levelChosen_ = false;
  bool confirmed_ = false;
  bool resolved_ = false;

  Ref<GameManager> game_;
  Ref<PlayerCollision> collision_;
  Ref<PlayerButton> buttons_;
  Ref<SceneObject> player_;
  Ref<SceneObject> eatPrey_;
  const NavMesh* mesh_ = nullptr;
  Control attack_;
  Control eat_;

  std::array<Target, kMaxTargets> targets_{};
  int targetCount_ = 0;
  std::array<Ref<FightingAnimal>, kMaxPredators> predators_{};
  int predatorCount_ = 0;
  std::array<glm::vec3, kMaxChurches> churches_{};
  int churchCount_ = 0;
  std::array<Zone, kMaxRunZones> runZones_{};
  int runZoneCount_ = 0;
  std::array<glm::vec3, kMaxLookouts> lookouts_{};
  std::array<bool, kMaxLookouts> visited_{};
  int lookoutCount_ = 0;

  BotSight sight_;
  BotRecall recall_;
  float playTime_s_ = 0.0f;
  // The stick's heading error: drawn afresh now and then, corrected a little every frame.
  float aimError_rad_ = 0.0f;
  float aimRedrawIn_s_ = 0.0f;
  // A decided strike holds the attack control for a moment, then lets go to decide again.
  float strikeFor_s_ = 0.0f;

  int current_ = -1;
  std::array<glm::vec3, kMaxCorners> corners_{};
  int cornerCount_ = 0;
  int nextCorner_ = 0;
  glm::vec3 plannedGoal_{0.0f};
  float replanIn_s_ = 0.0f;
  // Unsticking: when the animal has not moved for a while it sidesteps for a moment.
  glm::vec3 lastAt_{0.0f};
  float stillFor_s_ = 0.0f;
  float sidestepFor_s_ = 0.0f;
  glm::vec3 sidestep_{0.0f};
};

}  // namespace qv

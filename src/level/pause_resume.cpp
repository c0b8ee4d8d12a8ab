// Pause and resume of a level: the countdown stops, the HUD retires, and the level's prey and
// civilians freeze in a still pose; resuming rebuilds their poses from the zone and target flags
// as they are at that moment, so nothing is remembered between the two.
#include "base/activation.h"
#include "base/level_table.h"
#include "level/game_manager.h"
#include "level/pause_table.h"
#include "platform/animation/animator_component.h"
#include "platform/core/component_type.h"
#include "player/player_button.h"
#include "player/player_collision.h"

namespace qv {
namespace {

struct LevelMood {
  Mood mood;
  int group;  // the group the mood is about; 0 with Calm, which applies to every group
};

LevelMood levelMood(const PlayerCollision& p, int groups) {
  for (int g = 0; g < groups; ++g) {
    if (p.isPauseZone[g]) return {Mood::Running, g + 1};
  }
  for (int g = 0; g < groups; ++g) {
    if (p.isAnimalAlert[g]) return {Mood::Alert, g + 1};
  }
  return {Mood::Calm, 0};
}

const FlagPose& poseFor(PoseKind kind, Mood mood, bool pausing) {
  const PoseRow& row = kPoses[static_cast<size_t>(kind)];
  switch (mood) {
    case Mood::Calm:
      return pausing ? row.pauseCalm : row.resumeCalm;
    case Mood::Alert:
      return pausing ? row.pauseAlert : row.resumeAlert;
    case Mood::Running:
      break;
  }
  return pausing ? row.pauseRunning : row.resumeRunning;
}

void applyPose(SceneObject& creature, const FlagPose& pose) {
  auto* animator = creature.getComponent<AnimatorComponent>();
  if (!animator) return;
  for (int i = 0; i < pose.count; ++i) animator->setBool(pose.flags[i].flag, pose.flags[i].value);
}

void setFrightFlags(PlayerCollision& p, uint8_t mask, bool value) {
  for (int k = 0; k < PlayerCollision::kFrightFlags; ++k) {
    if (mask & (1u << k)) p.isRunFast[k] = value;
  }
}

// Creatures are moved by their navigation agent; freezing one is disabling it.
void setAgentEnabled(SceneObject& creature, bool enabled) {
  static const ComponentType* agentType = componentRegistry().find("NavMeshAgent");
  if (!agentType) return;
  if (Component* agent = creature.getComponent(*agentType)) agent->setEnabled(enabled);
}

}  // namespace

void GameManager::PauseManu() {
  playClick();
  show(Pause);
  hidePlayHud(hud::kPause);
  freezeCreatures(true);
  if (PlayerCollision* p = playercol.get()) p->isPause = true;
  timecheck = false;
  ads_.showMrec();
}

void GameManager::Resume() {
  gated(kResume);
}

// The pause panel's medium rectangle goes with the panel: an ad left over running play would
// hide the animal, and the ad networks' placement rules forbid one over live play.
void GameManager::resumeSteps() {
  hide(Pause);
  ads_.hideMrec();
  showPlayHud(hud::kResume);
  freezeCreatures(false);
  if (PlayerCollision* p = playercol.get()) p->isPause = false;
  timecheck = true;
  ads_.loadInterstitial();
}

void GameManager::freezeCreatures(bool pausing) {
  PlayerCollision* player = playercol.get();
  if (!player || !isLevelNumber(level_no)) return;  // no level, no creatures to freeze
  const PauseRow& row = kPauseTable[static_cast<size_t>(level_no)];
  const LevelMood mood = levelMood(*player, row.groups);
  const PlayerButton* targets = PlayButton.get();
  // Level 0's goat is handled whatever its state; elsewhere a finished target is left alone.
  auto alive = [&](int k) { return level_no == 0 || !targets || targets->targetAlive(k); };
  auto creature = [&](const Tracked& t) -> SceneObject* {
    const auto& pool = t.pool == CreaturePool::Animals ? player->Animals : player->Characters;
    return at(pool, t.index).get();
  };
  for (int k = 0; k < row.count; ++k) {
    const Tracked& t = row.creatures[k];
    SceneObject* c = creature(t);
    if (!alive(k) || !c) continue;
    if (mood.mood != Mood::Calm && t.group != mood.group) continue;
    if (mood.mood == Mood::Running)
      setFrightFlags(*player, pausing ? t.pauseLowers : t.resumeRaises, !pausing);
    applyPose(*c, poseFor(t.pose, mood.mood, pausing));
  }
  for (int k = 0; k < row.count; ++k) {
    SceneObject* c = creature(row.creatures[k]);
    if (alive(k) && c) setAgentEnabled(*c, !pausing);
  }
}

}  // namespace qv

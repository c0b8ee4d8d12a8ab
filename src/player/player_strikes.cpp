// The player's strikes: running into a target creature with the attack control held drains its
// life bar; an empty bar kills it, and a second later its target flag moves and the level may
// complete. Which creature each tag means on each level is data, in strike_tables.h.
#include "base/activation.h"
#include "base/level_control.h"
#include "base/vocabulary.h"
#include "creatures/civilian.h"
#include "creatures/grazing_animal.h"
#include "platform/animation/animator_component.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_view/view_components.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "player/strike_tables.h"

namespace qv {
namespace {

// How long one contact with a target blocks the next, in seconds; a player pressed against a
// creature can touch it on many steps in a row.
constexpr float kCoolDown_s = 0.5f;
// Time between the kill and the change of its target flag, which also delays the level's
// completion.
constexpr float kTargetDelay_s = 1.0f;
// How long hithuman may stay up after a civilian kill before the timer lowers it.
constexpr float kRemainsTimer_s = 1.0f;

// Interned once, so a contact compares ids only.
struct StrikeTags {
  std::array<Name, strikes::kTags> enemy{Name(tags::kEnemy[0]), Name(tags::kEnemy[1]),
                                         Name(tags::kEnemy[2]), Name(tags::kEnemy[3]),
                                         Name(tags::kEnemy[4]), Name(tags::kEnemy[5])};
};
const StrikeTags kStrikeTags;

// The target number 0..5 whose tag the object carries, highest first, or -1.
int targetTagOf(const SceneObject& other) {
  for (int t = strikes::kTags - 1; t >= 0; --t) {
    if (other.compareTag(kStrikeTags.enemy[t])) return t;
  }
  return -1;
}

// The life bar and health bar of the row's registry creature; both empty when the scene holds no
// creature of that class.
struct Registered {
  Image* life = nullptr;
  SceneObject* healthBar = nullptr;
  Civilian* civilian = nullptr;
};

// A row names its creature by a pointer to a registry member of the player. A set animal pointer
// marks an animal row; otherwise the civilian pointer is followed. The civilian field stays null
// for animals, and killCivilian relies on it to reach the remains.
Registered registered(PlayerCollision& p, const strikes::Row& row) {
  if (row.animal) {
    if (GrazingAnimal* a = (p.*row.animal).get()) return {a->life.get(), a->HealthBar.get()};
    return {};
  }
  if (Civilian* c = (p.*row.civilian).get()) return {c->life.get(), c->HealthBar.get(), c};
  return {};
}

// Does nothing for a missing victim or one without an animator, so the kill paths need no checks
// of their own. Flags are set in list order, so a later entry wins if a name appears twice.
void setFlags(SceneObject* victim, std::initializer_list<prey::FlagValue> flags) {
  AnimatorComponent* animator = victim ? victim->getComponent<AnimatorComponent>() : nullptr;
  if (!animator) return;
  for (const prey::FlagValue& f : flags) animator->setBool(f.flag, f.value);
}

// Disabling the agent stops navigation from steering the victim after its death.
void stopAgent(SceneObject* victim) {
  if (NavMeshAgent* agent = victim ? victim->getComponent<NavMeshAgent>() : nullptr)
    agent->setEnabled(false);
}

// What a player sees and hears of a strike that lands: the strike sound, and the struck body
// flashing and jolting away from the striker.
void showStrike(Services& services, const Clock& clock, const Transform& striker,
                SceneObject& struck) {
  const glm::vec3 at = struck.transform().position();
  playSoundAt(services, Sound::Strike, at);
  MeshRenderer* body = struck.getComponentInChildren<MeshRenderer>();
  if (!body) return;
  glm::vec3 away = at - striker.position();
  away.y = 0.0f;
  const float length = glm::length(away);
  body->markStruck(clock.time_s, length > 1e-4f ? away / length : glm::vec3(0.0f));
}

int tableLevel(const LevelControl* game) {
  if (!game || game->level_no < 0 || game->level_no >= strikes::kLevels) return -1;
  return game->level_no;
}

}  // namespace

void PlayerCollision::onControllerHit(SceneObject& other) {
  if (alreadyHit) return;
  const int tag = targetTagOf(other);
  if (tag < 0) return;
  alreadyHit = true;
  startSequence(coolDown());

  const strikes::Row* row = strikes::row(tag, tableLevel(Game.get()));
  const PlayerButton* buttons = PlayButton.get();
  if (!row || !buttons || !buttons->isAttack) return;
  Image* life = registered(*this, *row).life;
  if (!life) return;
  if (life->fillAmount() >= 0.0f) life->setFillAmount(life->fillAmount() - row->step);
  showStrike(services(), time(), transform(), other);
  if (life->fillAmount() != 0.0f) return;
  const int index = static_cast<int>(row - strikes::kRows.data());
  if (row->animal) {
    killAnimal(index);
  } else {
    killCivilian(index);
  }
}

void PlayerCollision::killAnimal(int index) {
  const strikes::Row& row = strikes::kRows[index];
  SceneObject* victim = at(Animals, row.victim).get();
  setFlags(victim, {{flags::kIsIdle, false},
                    {row.calmFlag, false},
                    {flags::kIsRun, false},
                    {flags::kIsDeath, true}});
  stopAgent(victim);
  // On this level the win follows directly from the kill, at the end of this method; on the others
  // targetSequence decides it after its delay.
  const bool instant = row.level == strikes::kInstantLevel;
  if (!instant) {
    if (MinimapMarker* marker = victim ? victim->getComponentInChildren<MinimapMarker>() : nullptr)
      marker->removeMarker();
    startSequence(targetSequence(row.target));
  }
  // The target number doubles as the fright flag's index: creatures watching this flag stop being
  // told to flee.
  isRunFast[row.target] = false;
  if (SceneObject* bar = registered(*this, row).healthBar) bar->setActive(false);
  if (instant) completeLevel();
}

void PlayerCollision::killCivilian(int index) {
  const strikes::Row& row = strikes::kRows[index];
  SceneObject* victim = at(Characters, row.victim).get();
  setFlags(victim, {{flags::kIsIdle, false}, {flags::kIsIdle1, false}, {flags::kIsRun, false}});
  stopAgent(victim);
  startSequence(targetSequence(row.target));
  isRunFast[row.target] = false;
  const Registered who = registered(*this, row);
  if (who.healthBar) who.healthBar->setActive(false);
  if (SceneObject* remains = who.civilian ? who.civilian->remains.get() : nullptr) {
    remains->setActive(true);
    // Under the level's own group, so the remains outlive the civilian they may sit under.
    const LevelControl* game = Game.get();
    SceneObject* levels = game ? game->Levels.get() : nullptr;
    if (SceneObject* group =
            levels ? levels->child(static_cast<size_t>(game->level_no)) : nullptr) {
      remains->setParent(group);
    }
  }
  if (victim) {
    victim->setActive(false);
    scene().destroy(*victim);
  }
  if (row.remainsFlagged) hithuman = true;
  startSequence(remainsTimer());
}

void PlayerCollision::completeLevel() {
  if (LevelControl* game = Game.get())
    startSequence(game->winLevel(outcome::kStrikeWin, cameraRotate));
}

Sequence PlayerCollision::coolDown() {
  co_await wait(kCoolDown_s);
  alreadyHit = false;
}

Sequence PlayerCollision::targetSequence(int target) {
  co_await wait(kTargetDelay_s);
  const int level = tableLevel(Game.get());
  PlayerButton* buttons = PlayButton.get();
  if (level < 0 || !buttons || !(strikes::kTargetLevels[target] & (1u << level))) co_return;
  buttons->completeTarget(target);
  for (int k = 0; k < strikes::kTargetsToComplete[level]; ++k) {
    if (buttons->targetAlive(k)) co_return;
  }
  completeLevel();
}

Sequence PlayerCollision::remainsTimer() {
  co_await wait(kRemainsTimer_s);
  hithuman = false;
}

}  // namespace qv

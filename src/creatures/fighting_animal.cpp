/*
 * Runs an animal that chases, attacks and can kill the player. A repeating check measures the
 * distance to the player and from it sets the animation flags, enemyAttack and the chase slot in
 * Player1; onUpdate steers by that slot each frame, and contacts do damage only while enemyAttack
 * holds. When the player's life bar reaches zero, the animal and its living pack mates freeze and
 * the level controller is told of the loss. Short timed sequences clear the contact cool-down and
 * the back-off flag.
 */
#include "creatures/fighting_animal.h"

#include <charconv>
#include <glm/geometric.hpp>
#include <string>

#include "base/activation.h"
#include "base/game_globals.h"
#include "base/level_control.h"
#include "base/player_state.h"
#include "base/vocabulary.h"
#include "platform/animation/animator_component.h"
#include "platform/audio/audio_source.h"
#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/ui/widgets.h"

namespace qv {

using fighting::Extra;
using fighting::State;
using fighting::Zone;

namespace {

// Zones and enemyAttack are refreshed at this period while steering runs every frame, so a contact
// may be judged by a zone up to half a second old.
constexpr float kCheckPeriod_s = 0.5f;
constexpr float kCoolDown_s = 0.5f;
constexpr float kBackOff_s = 0.5f;

// The engine's vector equality: closer than 1e-5 world units.
bool samePoint(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  // Squared length against squared tolerance gives the same answer without a square root.
  return glm::dot(d, d) < 1e-5f * 1e-5f;
}

}  // namespace

void FightingAnimal::describe(FieldTableBuilder<FightingAnimal>& t) {
  const fighting::Member& row = t.variant<fighting::Member>();
  t.field("m_animator", &FightingAnimal::m_animator, "own animation controller, found at creation")
      .field("Player", &FightingAnimal::Player, "playable animals, by character index")
      .field("Player1", &FightingAnimal::Player1,
             "chase slots, by character index; an empty slot keeps the animal at its start point")
      .field("_agent", &FightingAnimal::_agent, "own navigation agent, found at creation")
      .field("EnemyDistanceRun", &FightingAnimal::EnemyDistanceRun, "chase radius, world units")
      .field("EnemyDistanceJump", &FightingAnimal::EnemyDistanceJump, "jump radius, world units")
      .field("EnemyDistanceAttack", &FightingAnimal::EnemyDistanceAttack,
             "attack radius, world units")
      .field("range1", &FightingAnimal::range1,
             "world units: on the chase radius and closer than this, the chase slot empties")
      .field("startpos", &FightingAnimal::startpos, "position at scene start")
      .field("playercol", &FightingAnimal::playercol, "the player's contacts, found at creation")
      .field("Game", &FightingAnimal::Game, "the level controller, found at creation");
  if (row.extra == Extra::Pack) {
    // findPackMates fills the two slots in this same matesOf order, so each field name matches the
    // mate its slot holds. The index must be valid before it is used to look up the mates.
    const int self = fighting::packIndex(row.name);
    QV_CHECK(self >= 0, "a pack member is listed in fighting::kPack");
    const auto mates = fighting::matesOf(self);
    t.field(std::string(fighting::kPack[mates[0]].field), &FightingAnimal::firstMate,
            "pack mate, found by type at scene start")
        .field(std::string(fighting::kPack[mates[1]].field), &FightingAnimal::secondMate,
               "pack mate, found by type at scene start");
  }
  // onStart schedules distCheck by this handler name, so the two strings must stay equal. The name
  // "PlayerHit" leads to startBackOff, not directly to the sequence of that name.
  t.field("hitplayer", &FightingAnimal::hitplayer, "attacking contacts (crocodiles)")
      .field("enemyDeath", &FightingAnimal::enemyDeath)
      .field("playerDeath", &FightingAnimal::playerDeath, "this animal has killed the player")
      .field("enemyIdle", &FightingAnimal::enemyIdle, "passive: never attacks nor chases")
      .field("enemyAttack", &FightingAnimal::enemyAttack, "contacts hurt the player")
      .field("playerHit", &FightingAnimal::playerHit, "backs away from the player")
      .field("alreadyHit", &FightingAnimal::alreadyHit, "contact cool-down")
      .field("HealthBar", &FightingAnimal::HealthBar)
      .field(std::string(row.lifeBar), &FightingAnimal::life, "the animal's own life bar")
      .field("cameraRotate", &FightingAnimal::cameraRotate, "shown when the animal has won")
      .handler("distCheck", &FightingAnimal::distCheck)
      .handler("PlayerHit", &FightingAnimal::startBackOff);
}

void FightingAnimal::onCreate() {
  m_animator = object().getComponent<AnimatorComponent>();
  _agent = object().getComponent<NavMeshAgent>();
  body_ = object().getComponent<Rigidbody>();
  marker_ = object().getComponentInChildren<MinimapMarker>();
  playerTag_ = Name(tags::kPlayer);
  playercol = scene().find<PlayerState>();
  Game = scene().find<LevelControl>();
}

void FightingAnimal::findPackMates() {
  const auto mates = fighting::matesOf(fighting::packIndex(member().name));
  Ref<FightingAnimal>* slots[] = {&firstMate, &secondMate};
  for (int i = 0; i < 2; ++i) {
    // A mate whose class is not registered leaves its slot null, which killPlayer skips.
    const ComponentType* type = componentRegistry().find(fighting::kPack[mates[i]].className);
    *slots[i] = type ? static_cast<FightingAnimal*>(scene().find(*type)) : nullptr;
  }
}

void FightingAnimal::onStart() {
  // Every object of the scene has been created by now, so a hyena finds the mates that come
  // after it in the scene as well as those before.
  if (member().extra == Extra::Pack) findPackMates();
  // The controller loads at its own creation, which comes after gameplay's, so parameters are
  // resolved (and the creation-time idle pose set) here, before the first check.
  if (AnimatorComponent* animator = m_animator.get()) {
    // params_ is indexed by the integer value of fighting::Flag, so kFlagNames must keep the order
    // of that enum.
    for (int f = 0; f < fighting::kFlags; ++f) {
      params_[f] = animator->paramId(fighting::kFlagNames[f]);
    }
    if (member().extra == Extra::IdleAtCreation) {
      animator->setBool(params_[static_cast<int>(fighting::Flag::Idle)], true);
    }
  }
  invokeRepeating("distCheck", 0.0f, kCheckPeriod_s);
  // Has to be set before the first onUpdate, which sends an animal without a chase target here.
  startpos = transform().position();
}

SceneObject* FightingAnimal::player() const {
  // The character index is read afresh on each call; the same index selects the chase slot in
  // Player1.
  return at(Player, InAppurchaseGlobals::count).get();
}

void FightingAnimal::distCheck() {
  SceneObject* target = player();
  if (!target) return;
  const float d = glm::distance(transform().position(), target->transform().position());
  const Zone zone = fighting::zoneAt(d, EnemyDistanceAttack, EnemyDistanceJump, EnemyDistanceRun);
  const int count = InAppurchaseGlobals::count;
  // Player1 is written by plain index below, so a negative index or one past its end must be ruled
  // out first.
  const bool hasSlot = count >= 0 && count < static_cast<int>(Player1.size());
  if (zone == Zone::None) {
    // Outside every zone a chase ends only when the player is closer than range1. With range1 at
    // 30, a distance of 25 empties the slot, while 40 leaves it filled and the pursuit goes on.
    // The early return also leaves the animation flags and enemyAttack as the last check set them.
    if (hasSlot && d < static_cast<float>(range1)) Player1[count] = Ref<SceneObject>();
    showChase();
    return;
  }
  const PlayerState* pc = playercol.get();
  const State state = fighting::stateOf(pc && pc->isDeath, enemyDeath, enemyIdle);
  const bool active = state == State::Active;
  // Recomputed from scratch, so falling back to the Chase zone, or no longer being active, turns
  // contact damage off.
  enemyAttack = active && (zone == Zone::Attack || zone == Zone::Jump);
  // Filling the slot is what starts the pursuit in onUpdate. The empty-slot test makes the roar
  // sound once per chase, not at each check.
  if (active && zone == Zone::Chase && hasSlot && !Player1[count]) {
    playSoundAt(services(), Sound::Roar, transform().position());  // the chase begins
    Player1[count] = target;
  }
  // Applied in every state, not just the active one, so the poses of the other states are chosen
  // here too.
  setFlags(fighting::cellOf(member().pattern, state, zone));
  showChase();
}

void FightingAnimal::showChase() {
  MinimapMarker* marker = marker_.get();
  if (!marker) return;
  const PlayerState* pc = playercol.get();
  // The slot can stay filled after a death or once the animal turns passive, so a filled slot
  // alone does not mean it is hunting.
  const bool over = enemyDeath || enemyIdle || playerDeath || (pc && pc->isDeath);
  marker->hunting = !over && at(Player1, InAppurchaseGlobals::count).get() != nullptr;
}

void FightingAnimal::setFlags(const fighting::Cell& cell) {
  AnimatorComponent* animator = m_animator.get();
  if (!animator) return;
  animator->setBool(params_[static_cast<int>(cell.on)], true);
  // Only the first offCount entries of the cell count; flags the cell does not name keep their
  // values.
  for (int i = 0; i < cell.offCount; ++i) {
    animator->setBool(params_[static_cast<int>(cell.off[i])], false);
  }
}

void FightingAnimal::onUpdate() {
  NavMeshAgent* agent = _agent.get();
  if (!agent) return;
  const PlayerState* pc = playercol.get();
  const bool holding = playerDeath || (pc && pc->isPause) || enemyDeath;
  SceneObject* chased = at(Player1, InAppurchaseGlobals::count).get();
  // An animal already bound for its start point needs no new request. This test precedes the
  // back-off, so such an animal does not back away either.
  if (!chased && samePoint(agent->destination(), startpos)) return;
  // While holding, the last destination stands. Leaving here also keeps setDestination from
  // reaching the agent that freeze has disabled.
  if (holding) return;
  if (playerHit) {
    if (SceneObject* target = player()) {
      const glm::vec3 here = transform().position();
      // Aims at the player's mirror image through the animal: with the animal at x = 10 and the
      // player at x = 8, it heads for x = 12.
      agent->setDestination(here + (here - target->transform().position()));
    }
    return;
  }
  agent->setDestination(chased ? chased->transform().position() : startpos);
}

void FightingAnimal::onCollisionEnter(SceneObject& other) {
  if (alreadyHit || !other.compareTag(playerTag_)) return;
  // The cool-down starts on any contact with the player, harmful or not, and contacts begun during
  // it are dropped, not replayed later.
  alreadyHit = true;
  startSequence(AlreadyHit());
  // Read once, so the damage and the hit counter agree on the same contact.
  const bool attacking = enemyAttack;
  if (attacking) hurtPlayer();
  if (member().extra == Extra::HitCounter) {
    if (attacking) ++hitplayer;
    printHits();
  }
}

void FightingAnimal::hurtPlayer() {
  LevelControl* game = Game.get();
  Image* bar = game ? game->playerLife.get() : nullptr;
  if (!bar) return;
  const float f = bar->fillAmount();
  if (f >= 0.0f) bar->setFillAmount(f - member().damage);
  // The bar is read back instead of testing the difference. From 0.05 with damage 0.1 the
  // difference is -0.05, so the kill depends on the bar holding exactly 0 once drained.
  if (bar->fillAmount() == 0.0f) killPlayer();
}

void FightingAnimal::freeze() {
  if (PlayerState* pc = playercol.get()) pc->isDeath = true;
  // This flag makes onUpdate hold, and enemyIdle makes later checks see a passive animal. Mates
  // get both as well, though only one animal struck the last blow.
  playerDeath = true;
  enemyIdle = true;
  if (NavMeshAgent* agent = _agent.get()) {
    agent->setSpeed(0.0f);
    agent->setEnabled(false);
  }
  if (Rigidbody* body = body_.get()) body->setFreezeAll();
}

void FightingAnimal::killPlayer() {
  freeze();
  // Both slots stay null for animals outside a pack, so the loop then does nothing.
  for (const Ref<FightingAnimal>* mate : {&firstMate, &secondMate}) {
    FightingAnimal* m = mate->get();
    if (m && !m->enemyDeath) m->freeze();
  }
  if (LevelControl* game = Game.get()) {
    // The two rows share the delay and cause and differ in which action controls leave: the first
    // three, or a set that depends on whether the player is eating.
    const bool simple = member().success == fighting::SuccessVariant::Simple;
    startSequence(game->loseLevel(simple ? outcome::kFightSimple : outcome::kFightEatingAware,
                                  cameraRotate, member().called));
  }
}

void FightingAnimal::printHits() {
  // Formatted on the stack: contacts come in steady play.
  constexpr std::string_view kPrefix = "HitPlayer: ";
  // The prefix takes 11 characters and leaves 21, ample for a 32-bit count, which needs at most 11
  // with its sign. No terminator is written, so the length comes from the end pointer.
  char line[32];
  kPrefix.copy(line, kPrefix.size());
  const auto end = std::to_chars(line + kPrefix.size(), line + sizeof line, hitplayer).ptr;
  logDebugLine(std::string_view(line, static_cast<size_t>(end - line)));
}

void FightingAnimal::startBackOff() {
  // This does not raise playerHit; it only times its clearing. The flag must already be true for
  // onUpdate to back the animal away.
  startSequence(PlayerHit());
}

Sequence FightingAnimal::AlreadyHit() {
  co_await wait(kCoolDown_s);
  alreadyHit = false;
}

Sequence FightingAnimal::PlayerHit() {
  // Overlapping calls do not extend the back-off: started at 0 s and again at 0.3 s, the flag
  // clears at 0.5 s, when the first one ends.
  co_await wait(kBackOff_s);
  playerHit = false;
}

}  // namespace qv

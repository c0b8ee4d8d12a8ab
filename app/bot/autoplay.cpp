#include "bot/autoplay.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string_view>

#include "base/vocabulary.h"
#include "creatures/civilian.h"
#include "creatures/fighting_animal.h"
#include "creatures/grazing_animal.h"
#include "level/game_manager.h"
#include "platform/core/component_type.h"
#include "platform/core/float_math.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/scene_navigation/scene_navigation.h"
#include "platform/scene_physics/collider.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "player/eating_tables.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "player/strike_tables.h"

namespace qv {
namespace {

// Pointer slots, as fingers: one holds the attack control, another taps.
constexpr std::size_t kHoldPointer = 1;
constexpr std::size_t kTapPointer = 2;

// Distances in world units, times in seconds.
constexpr float kAttackRange = 6.0f;    // the attack control is held this close to the target
constexpr float kChargeRange = 3.0f;    // straight at the target, whatever the path says
constexpr float kEatRange = 5.0f;       // the eat control is used this close to its prey
constexpr float kPredatorWary = 9.0f;   // fighting animals nearer than this push the steering
constexpr float kCornerReached = 0.6f;  // a path corner this close counts as passed
constexpr float kReplan_s = 0.25f;      // how often the path is asked again
constexpr float kGoalMoved = 1.5f;      // a goal that moved this far asks again at once
constexpr float kChurchSide = 3.0f;     // heading off: this far past a civilian, church side
constexpr float kChurchWatch = 30.0f;   // runaways nearer their church than this come first
constexpr float kStuck_s = 1.0f;        // no progress for this long: sidestep
constexpr float kSidestep_s = 0.6f;
constexpr float kMaxPreference = 6.0f;   // the seed's sway over which target is nearest
constexpr float kAtHeels = 1.0f;         // predator push that breaks off a charge
constexpr float kZoneClearance = 2.5f;   // a run zone is skirted this far outside its edge
constexpr float kZoneLookahead = 4.0f;   // and from this far further out
constexpr float kThreatMemory_s = 4.0f;  // a hunter out of sight this long is no longer feared
constexpr float kLookoutReached = 8.0f;  // exploring: a lookout this close has been looked from
constexpr float kStrikeReach = 3.0f;     // a person decides to strike this close to the target
constexpr float kStrikeHold_s = 0.6f;    // and holds the attack control this long for it
constexpr float kAimSettle_s = 0.8f;     // the stick's heading error shrinks by e in this time
constexpr float kAimRedrawMin_s = 0.6f;  // and is drawn afresh this often, give or take
constexpr float kAimRedrawMax_s = 1.4f;

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return fmath::hypot(a.x - b.x, a.z - b.z);
}

glm::vec3 flatUnit(const glm::vec3& v) {
  const float length = fmath::hypot(v.x, v.z);
  return length > 1e-5f ? glm::vec3(v.x / length, 0.0f, v.z / length) : glm::vec3(0.0f);
}

// The control whose `events` bind `handler` (with `arg` when it takes one), searched below
// `object`. Only for entering a screen, never per frame.
Button* controlBinding(const SceneObject& object, EventList Button::*events,
                       std::string_view handler, int32_t arg = 0) {
  if (auto* button = object.getComponent<Button>()) {
    for (const EventBinding& b : (button->*events).bindings()) {
      if (b.handler && b.handler->name() == handler && (!b.handler->takesInt() || b.arg == arg))
        return button;
    }
  }
  for (const SceneObject* child : object.children()) {
    if (Button* found = controlBinding(*child, events, handler, arg)) return found;
  }
  return nullptr;
}

Button* sceneControl(const Scene& scene, EventList Button::*events, std::string_view handler,
                     int32_t arg = 0) {
  for (const SceneObject* root : scene.roots()) {
    if (Button* found = controlBinding(*root, events, handler, arg)) return found;
  }
  return nullptr;
}

// The footprint of a zone's trigger as a circle: its box's half width on the ground, or its
// sphere's radius, in world units.
float zoneRadius(const SceneObject& zone) {
  const glm::vec3 scale = zone.transform().localScale();
  if (const auto* box = zone.getComponent<BoxCollider>())
    return 0.5f * std::max(box->size.x * std::abs(scale.x), box->size.z * std::abs(scale.z));
  if (const auto* sphere = zone.getComponent<SphereCollider>())
    return sphere->radius * std::max(std::abs(scale.x), std::abs(scale.z));
  return 0.0f;
}

bool isRunZone(const SceneObject& object) {
  for (std::string_view tag : tags::kAnimalRunFast) {
    if (object.compareTag(Name(tag))) return true;
  }
  return false;
}

template <std::size_t Zones>
void collectRunZones(const SceneObject& object, std::array<Autoplay::Zone, Zones>& zones,
                     int& count) {
  if (isRunZone(object) && count < static_cast<int>(Zones))
    zones[static_cast<size_t>(count++)] = {object.transform().position(), zoneRadius(object)};
  for (const SceneObject* child : object.children()) collectRunZones(*child, zones, count);
}

template <std::size_t Lookouts>
void collectLookouts(const SceneObject& object, std::array<glm::vec3, Lookouts>& lookouts,
                     int& count) {
  const std::string& name = object.name().str();
  constexpr std::string_view kLookout = "Lookout";
  if (name.ends_with(kLookout) && count < static_cast<int>(Lookouts))
    lookouts[static_cast<size_t>(count++)] = object.transform().position();
  for (const SceneObject* child : object.children()) collectLookouts(*child, lookouts, count);
}

template <std::size_t Predators, std::size_t Churches>
void collectLevel(const SceneObject& object, std::array<Ref<FightingAnimal>, Predators>& predators,
                  int& predatorCount, std::array<glm::vec3, Churches>& churches, int& churchCount) {
  if (auto* f = object.getComponent<FightingAnimal>();
      f && predatorCount < static_cast<int>(predators.size())) {
    predators[static_cast<size_t>(predatorCount++)] = Ref<FightingAnimal>(f);
  }
  if (object.compareTag(Name(tags::kChurch)) && churchCount < static_cast<int>(churches.size()))
    churches[static_cast<size_t>(churchCount++)] = object.transform().position();
  for (const SceneObject* child : object.children())
    collectLevel(*child, predators, predatorCount, churches, churchCount);
}

// Where a pointer must go down to press the control, in window pixels; nothing when the control
// is not laid out where a pointer reaches it.
std::optional<glm::vec2> pointerSpot(const UiSystem& ui, Button& button) {
  const auto* rect = button.object().getComponent<RectTransform>();
  if (!rect) return std::nullopt;
  const glm::vec2 centre = ui.screenRect(*rect).center();
  const glm::vec2 window{centre.x, ui.screenSize().y - centre.y};
  if (ui.buttonAt(window) != &button) return std::nullopt;
  return window;
}

}  // namespace

Autoplay::Autoplay(int level, int animal, std::uint32_t seed, BotSkill skill)
    : level_(level),
      animal_(animal),
      skill_(traitsOf(skill)),
      random_(seed * 2654435761u ^ 0x9E3779B9u),
      recall_(traitsOf(skill).reaction_s) {
  if (random_ == 0) random_ = 1;
}

float Autoplay::nextUnit() {
  // xorshift32: the same choices for the same seed on every machine.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void Autoplay::frameInput(FrameInput& frame) {
  Scene* scene = frame.runtime.scene();
  if (!scene) return;
  if (scene->services().sceneSerial != sceneSerial_) {
    sceneSerial_ = scene->services().sceneSerial;
    sceneFrames_ = 0;
  }
  ++sceneFrames_;
  // A person's first tap on a new screen comes a few frames after it appears.
  if (scene->name() == scenes::kLevelSelection) {
    if (!levelChosen_ && sceneFrames_ > 3) chooseLevel(frame, *scene);
    return;
  }
  if (scene->name() != scenes::kMainScene) return;
  if (!game_) game_ = scene->find<GameManager>();
  if (!game_) return;
  if (!confirmed_) {
    confirmInstruction(frame);
    return;
  }
  if (!resolved_) {
    if (!game_->timecheck) return;
    resolvePlayScene(*scene);
  }
  play(frame);
}

void Autoplay::chooseLevel(FrameInput& frame, Scene& scene) {
  if (Button* button = sceneControl(scene, &Button::onClick, "PlayLevel", level_)) {
    click(frame, *button);
    levelChosen_ = true;
  }
}

void Autoplay::confirmInstruction(FrameInput& frame) {
  const SceneObject* panel = game_->Instruction.get();
  if (!panel || !panel->activeInHierarchy()) return;
  if (Button* ok = controlBinding(*panel, &Button::onClick, "StartOk")) {
    click(frame, *ok);
    confirmed_ = true;
  }
}

void Autoplay::resolvePlayScene(Scene& scene) {
  resolved_ = true;
  GameManager& game = *game_.get();
  collision_ = game.playercol;
  buttons_ = game.PlayButton;
  if (animal_ >= 0 && animal_ < static_cast<int>(game.Player.size()))
    player_ = game.Player[static_cast<size_t>(animal_)];
  if (const SceneNavigation* navigation = scene.services().navigation) mesh_ = navigation->mesh();
  attack_.button = sceneControl(scene, &Button::onPress, "Start_Attack");
  eat_.button = sceneControl(scene, &Button::onClick, "Eating");

  PlayerCollision* pc = collision_.get();
  if (!pc) return;
  for (const strikes::Row& row : strikes::kRows) {
    if (row.level != level_ || targetCount_ == kMaxTargets) continue;
    Target t;
    const auto& objects = row.animal ? pc->Animals : pc->Characters;
    if (row.victim < static_cast<int>(objects.size()))
      t.victim = objects[static_cast<size_t>(row.victim)];
    if (row.animal) {
      if (GrazingAnimal* a = (pc->*row.animal).get()) t.life = a->life;
    } else if (Civilian* c = (pc->*row.civilian).get()) {
      t.life = c->life;
    }
    t.flag = row.target;
    t.civilian = row.civilian != nullptr;
    t.preference = nextUnit() * kMaxPreference;
    targets_[static_cast<size_t>(targetCount_++)] = t;
  }
  if (const SceneObject* levels = game.Levels.get()) {
    if (const SceneObject* group = levels->child(static_cast<size_t>(level_))) {
      collectLevel(*group, predators_, predatorCount_, churches_, churchCount_);
      collectRunZones(*group, runZones_, runZoneCount_);
      collectLookouts(*group, lookouts_, lookoutCount_);
    }
  }
  sight_.resolve(game);
  if (const eating::EatRow* row = eating::eatRow(level_); row && buttons_) {
    const int prey = eating::preyOf(*row, buttons_->getcharacter, false);
    if (prey >= 0 && prey < static_cast<int>(pc->Animals.size()))
      eatPrey_ = pc->Animals[static_cast<size_t>(prey)];
  }
}

bool Autoplay::targetOpen(const Target& target) const {
  const SceneObject* victim = target.victim.get();
  const Image* life = target.life.get();
  if (!victim || !victim->activeInHierarchy() || !life || !(life->fillAmount() > 0.0f))
    return false;
  const PlayerButton* pb = buttons_.get();
  if (!pb || level_ == strikes::kInstantLevel) return true;
  return !pb->targetDone(target.flag);
}

int Autoplay::chooseTarget(const glm::vec3& at) {
  // A civilian already running and near its church comes first; otherwise the nearest, swayed
  // by the seed, and the current one is kept unless another is clearly nearer.
  int best = -1;
  float bestScore = 0.0f;
  for (int i = 0; i < targetCount_; ++i) {
    const Target& t = targets_[static_cast<size_t>(i)];
    const BotRecall::Memory& seen = recall_.of(i);
    if (!seen.known || !seen.active) continue;
    const glm::vec3 p = recall_.expected(i, playTime_s_);
    float score = flatDistance(at, p) + t.preference;
    if (t.civilian && churchCount_ > 0) {
      float toChurch = kChurchWatch;
      for (int c = 0; c < churchCount_; ++c)
        toChurch = std::min(toChurch, flatDistance(p, churches_[static_cast<size_t>(c)]));
      score -= 2.0f * (kChurchWatch - toChurch);
    }
    if (i == current_) score -= 4.0f;
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

bool Autoplay::targetsLeft() const {
  for (int i = 0; i < targetCount_; ++i) {
    if (recall_.of(i).active) return true;
  }
  return false;
}

glm::vec3 Autoplay::goalFor(int index, const glm::vec3& at) const {
  const Target& target = targets_[static_cast<size_t>(index)];
  const glm::vec3 p = recall_.expected(index, playTime_s_);
  if (!target.civilian || churchCount_ == 0) return p;
  glm::vec3 church = churches_[0];
  for (int c = 1; c < churchCount_; ++c) {
    if (flatDistance(p, churches_[static_cast<size_t>(c)]) < flatDistance(p, church))
      church = churches_[static_cast<size_t>(c)];
  }
  // A frightened civilian runs straight away from the animal: come at it from the church side,
  // so it runs from the church, unless it is already within reach.
  const glm::vec3 toChurch = flatUnit(church - p);
  const float fromChurchSide = glm::dot(flatUnit(at - p), toChurch);
  if (flatDistance(at, p) < kChargeRange || fromChurchSide > 0.5f) return p;
  return p + toChurch * kChurchSide;
}

bool Autoplay::hunting(const FightingAnimal& predator) const {
  return predator.isActiveAndEnabled() && !predator.enemyDeath && !predator.enemyIdle;
}

glm::vec3 Autoplay::awayFromPredators(const glm::vec3& at) const {
  glm::vec3 push(0.0f);
  for (int i = 0; i < predatorCount_; ++i) {
    const BotRecall::Memory& seen = recall_.of(kFirstPredator + i);
    if (!seen.known || !seen.active || playTime_s_ - seen.seen_s > kThreatMemory_s) continue;
    const glm::vec3 p = recall_.expected(kFirstPredator + i, playTime_s_);
    const float d = flatDistance(at, p);
    if (d >= kPredatorWary) continue;
    push += flatUnit(at - p) * ((kPredatorWary - d) / kPredatorWary) * 1.5f;
  }
  return push;
}

void Autoplay::perceive(FrameInput& frame, float dt_s) {
  playTime_s_ += dt_s;
  sight_.look(frame.ui.screenSize());
  // A creature whose object is gone is dead, and is seen as such.
  auto& glimpses = recall_.present();
  glimpses.fill(Glimpse{});
  auto glimpse = [&](int slot, const SceneObject& creature, bool active, bool running) {
    const glm::vec3 p = creature.transform().position();
    glimpses[static_cast<size_t>(slot)] = {p, skill_.seesEverything || sight_.shows(p), active,
                                           running};
  };
  for (int i = 0; i < targetCount_; ++i) {
    const Target& t = targets_[static_cast<size_t>(i)];
    if (const SceneObject* victim = t.victim.get())
      glimpse(i, *victim, targetOpen(t), frightened(t));
  }
  for (int i = 0; i < predatorCount_; ++i) {
    if (const FightingAnimal* f = predators_[static_cast<size_t>(i)].get())
      glimpse(kFirstPredator + i, f->object(), hunting(*f), false);
  }
  recall_.take(playTime_s_);
}

glm::vec3 Autoplay::explore(const glm::vec3& at) {
  // Nothing to chase in sight or in mind: look round from the nearest lookout not yet visited,
  // and start the round again once every one has been.
  int best = -1;
  for (int pass = 0; pass < 2 && best < 0; ++pass) {
    for (int i = 0; i < lookoutCount_; ++i) {
      const auto slot = static_cast<size_t>(i);
      if (!visited_[slot] && flatDistance(at, lookouts_[slot]) < kLookoutReached)
        visited_[slot] = true;
      if (visited_[slot]) continue;
      if (best < 0 || flatDistance(at, lookouts_[slot]) <
                          flatDistance(at, lookouts_[static_cast<size_t>(best)]))
        best = i;
    }
    if (best < 0) visited_.fill(false);
  }
  return best < 0 ? glm::vec3(0.0f) : lookouts_[static_cast<size_t>(best)];
}

glm::vec3 Autoplay::offLine(const glm::vec3& direction, float dt_s) {
  if (!(skill_.aimError_deg > 0.0f)) return direction;
  aimRedrawIn_s_ -= dt_s;
  if (aimRedrawIn_s_ <= 0.0f) {
    aimError_rad_ = glm::radians(skill_.aimError_deg) * (2.0f * nextUnit() - 1.0f);
    aimRedrawIn_s_ = kAimRedrawMin_s + (kAimRedrawMax_s - kAimRedrawMin_s) * nextUnit();
  } else {
    aimError_rad_ *= std::exp(-dt_s / kAimSettle_s);
  }
  const float c = fmath::cos(aimError_rad_);
  const float s = fmath::sin(aimError_rad_);
  return {direction.x * c - direction.z * s, 0.0f, direction.x * s + direction.z * c};
}

bool Autoplay::strikeNow(float distance, float dt_s) {
  if (skill_.holdsAttackAlways) return distance < kAttackRange;
  if (strikeFor_s_ > 0.0f) {
    strikeFor_s_ -= dt_s;
    return true;
  }
  // Let go for a frame after each strike, as a thumb lifts, before deciding on the next.
  if (attack_.held) return false;
  if (distance < kStrikeReach) strikeFor_s_ = kStrikeHold_s;
  return strikeFor_s_ > 0.0f;
}

bool Autoplay::frightened(const Target& target) const {
  // A target's number is also the fright flag its creature watches; a person sees it run.
  const PlayerCollision* pc = collision_.get();
  return pc && target.flag >= 0 && target.flag < static_cast<int>(pc->isRunFast.size()) &&
         pc->isRunFast[static_cast<size_t>(target.flag)];
}

glm::vec3 Autoplay::aroundRunZones(const glm::vec3& at, const glm::vec3& direction) const {
  // Skirt a run zone the way is heading into, on the side the way already leans to.
  glm::vec3 push(0.0f);
  for (int i = 0; i < runZoneCount_; ++i) {
    const Zone& zone = runZones_[static_cast<size_t>(i)];
    const float clearance = zone.radius + kZoneClearance;
    const float d = flatDistance(at, zone.centre);
    if (d > clearance + kZoneLookahead || glm::dot(direction, zone.centre - at) <= 0.0f) continue;
    const glm::vec3 away = flatUnit(at - zone.centre);
    glm::vec3 tangent(-away.z, 0.0f, away.x);
    if (glm::dot(tangent, direction) < 0.0f) tangent = -tangent;
    const float weight = std::min(1.5f, (clearance + kZoneLookahead - d) / kZoneLookahead);
    push += (tangent + away * (d < clearance ? 1.0f : 0.3f)) * weight;
  }
  return push;
}

glm::vec3 Autoplay::steer(const glm::vec3& at, const glm::vec3& goal, float dt_s) {
  replanIn_s_ -= dt_s;
  if (mesh_ && (replanIn_s_ <= 0.0f || flatDistance(goal, plannedGoal_) > kGoalMoved)) {
    cornerCount_ = mesh_->findPath(at, goal, corners_);
    nextCorner_ = 0;
    plannedGoal_ = goal;
    replanIn_s_ = kReplan_s;
  }
  while (nextCorner_ < cornerCount_ &&
         flatDistance(at, corners_[static_cast<size_t>(nextCorner_)]) < kCornerReached) {
    ++nextCorner_;
  }
  // The path's end is the mesh point nearest the goal; past it, head for the goal itself.
  const glm::vec3 towards =
      nextCorner_ < cornerCount_ - 1 ? corners_[static_cast<size_t>(nextCorner_)] : goal;
  return flatUnit(towards - at);
}

bool Autoplay::eatHere(const glm::vec3& at) const {
  const Button* eat = eat_.button.get();
  const PlayerCollision* pc = collision_.get();
  const SceneObject* prey = eatPrey_.get();
  if (!eat || !eat->object().activeInHierarchy() || !pc || !pc->isEating || !prey ||
      !prey->activeInHierarchy() || flatDistance(at, prey->transform().position()) >= kEatRange) {
    return false;
  }
  return eatingWins();
}

bool Autoplay::eatingWins() const {
  // Eating takes its prey out of the level for good, and on some levels that prey is also a
  // strike target: eat only when the meal itself completes the level.
  const eating::EatRow* row = eating::eatRow(level_);
  const PlayerButton* pb = buttons_.get();
  if (!row || !pb) return false;
  if (row->then == eating::Then::kLevelSuccess) return true;
  const int counted = eating::targetsOf(row->then);
  const int choice = pb->getcharacter;
  if (choice < 1 || choice > counted) return false;
  for (int t = 0; t < counted; ++t) {
    if (t != choice - 1 && !pb->targetDone(t)) return false;
  }
  return true;
}

void Autoplay::play(FrameInput& frame) {
  InputState& input = frame.input;
  const GameManager* game = game_.get();
  const SceneObject* player = player_.get();
  if (!game || !player || !game->timecheck) {
    input.setJoystick({0.0f, 0.0f});
    hold(frame, attack_, false);
    return;
  }
  const float dt_s = frame.runtime.clock().deltaTime_s;
  const glm::vec3 at = player->transform().position();

  if (strikes_ && eatHere(at)) {
    click(frame, *eat_.button.get());
    eatPrey_ = Ref<SceneObject>();  // once: the eat action swaps the prey away
  }

  perceive(frame, dt_s);
  current_ = chooseTarget(at);
  if (current_ < 0 && !targetsLeft()) {
    input.setJoystick({0.0f, 0.0f});
    hold(frame, attack_, false);
    return;
  }
  // Without a target in mind the way leads to a lookout; with one, to where it was last seen.
  const bool chasing = current_ >= 0;
  const glm::vec3 victimAt = chasing ? recall_.expected(current_, playTime_s_) : explore(at);
  const float distance = chasing ? flatDistance(at, victimAt) : kAttackRange + kChargeRange;

  glm::vec3 direction = distance < kChargeRange
                            ? flatUnit(victimAt - at)
                            : steer(at, chasing ? goalFor(current_, at) : victimAt, dt_s);
  // A civilian that has not been frightened yet is stalked round to its church side without
  // crossing the zones that would start it running towards the church.
  if (chasing && skill_.skirtsRunZones && targets_[static_cast<size_t>(current_)].civilian &&
      churchCount_ > 0 && !recall_.of(current_).running && distance > kChargeRange)
    direction = flatUnit(direction + aroundRunZones(at, direction));
  // Further out a predator's approach bends the way; close to the kill the animal commits unless
  // one is at its heels.
  const glm::vec3 away = awayFromPredators(at);
  if (distance > kChargeRange || glm::length(away) > kAtHeels)
    direction = flatUnit(direction + away);
  direction = offLine(direction, dt_s);

  // Unsticking: a wall or a prop can hold the animal against a straight-line goal.
  if (flatDistance(at, lastAt_) > 0.5f) {
    lastAt_ = at;
    stillFor_s_ = 0.0f;
  } else {
    stillFor_s_ += dt_s;
  }
  if (sidestepFor_s_ > 0.0f) {
    sidestepFor_s_ -= dt_s;
    direction = flatUnit(direction + sidestep_ * 2.0f);
  } else if (stillFor_s_ > kStuck_s) {
    const float side = nextUnit() < 0.5f ? -1.0f : 1.0f;
    sidestep_ = glm::vec3(-direction.z * side, 0.0f, direction.x * side);
    sidestepFor_s_ = kSidestep_s;
    stillFor_s_ = 0.0f;
    replanIn_s_ = 0.0f;
  }

  input.setJoystick({direction.x, direction.z});
  hold(frame, attack_, strikes_ && chasing && strikeNow(distance, dt_s));
}

void Autoplay::hold(FrameInput& frame, Control& control, bool down) {
  Button* button = control.button.get();
  if (!button || control.held == down) return;
  if (down) {
    if (auto spot = pointerSpot(frame.ui, *button)) {
      frame.input.pointerDown(kHoldPointer, *spot);
      control.byPointer = true;
    } else {
      frame.add(*button, ButtonEvent::Kind::Press);
      control.byPointer = false;
    }
  } else if (control.byPointer) {
    frame.input.pointerUp(kHoldPointer, frame.input.pointer(kHoldPointer).position_px);
  } else {
    frame.add(*button, ButtonEvent::Kind::Release);
  }
  control.held = down;
}

void Autoplay::click(FrameInput& frame, Button& button) {
  if (auto spot = pointerSpot(frame.ui, button)) {
    frame.input.pointerDown(kTapPointer, *spot);
    frame.input.pointerUp(kTapPointer, *spot);
  } else {
    frame.add(button, ButtonEvent::Kind::Click);
  }
}

}  // namespace qv

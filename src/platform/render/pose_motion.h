#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/render/model.h"
#include "platform/render/pose.h"

// How each state moves the joints, as data: a state is an envelope over its own time and a list
// of rows, each turning one joint about one axis (or shifting it) by an amount times a wave.
// The gaits' legs are solved in pose.cpp, so planted feet keep to the ground; the tables carry
// everything else.
namespace qv::pose_motion {

enum class Axis : std::uint8_t {
  Pitch,  // about X: positive swings a hanging limb back and tips a neck forward
  Yaw,    // about Y
  Roll,   // about Z
  Rise,   // a shift up
  Reach,  // a shift forward
};

// What a row's amount is counted in. Rotations are in degrees and shifts in leg lengths unless
// the row says otherwise.
enum class Unit : std::uint8_t {
  Degrees,
  LegLengths,
  HeadDown,  // shares of the model's own head-down angle, so a giraffe reaches the grass
  FallDrop,  // shares of the drop from standing to lying on the side
  Sway,      // shares of the state's tail sway over the gait
  Nod,       // shares of the state's head nod over the gait
};

// The time a wave runs on, in cycles.
enum class Beat : std::uint8_t {
  StateTime,  // seconds since the state began
  Clock,      // the free-running clock, for breathing
  Legs,       // the gait's own leg phase
  Paddle,     // the leg cycle plus a slow paddle even while the swimmer stands still
  Loop,       // the share of the state's loop gone by (its envelope's time)
};

enum class Wave : std::uint8_t {
  Steady,  // 1
  Sine,    // sin(2 pi (rate * beat - phase))
  Pulse,   // the sine lifted to 0..1
  Flick,   // the sine's crest alone, sharpened: a twitch now and then
};

// How the row follows the state's envelope.
enum class Follow : std::uint8_t {
  Held,      // times the envelope
  Free,      // ignores it
  Released,  // times what the envelope leaves (1 - envelope)
};

struct Row {
  JointRole role;
  Axis axis;
  float amount;
  Unit unit;
  Wave wave = Wave::Steady;
  Beat beat = Beat::StateTime;
  float rate = 1.0f;
  float phase = 0.0f;
  Follow follow = Follow::Held;

  constexpr Row sine(Beat on, float perBeat, float lag) const {
    return waved(Wave::Sine, on, perBeat, lag);
  }
  constexpr Row pulse(Beat on, float perBeat, float lag = 0.0f) const {
    return waved(Wave::Pulse, on, perBeat, lag);
  }
  constexpr Row flick(Beat on, float perBeat) const {
    return waved(Wave::Flick, on, perBeat, 0.0f);
  }
  constexpr Row in(Unit counted) const {
    Row r = *this;
    r.unit = counted;
    return r;
  }
  constexpr Row free() const {
    Row r = *this;
    r.follow = Follow::Free;
    return r;
  }
  constexpr Row released() const {
    Row r = *this;
    r.follow = Follow::Released;
    return r;
  }

 private:
  constexpr Row waved(Wave w, Beat on, float perBeat, float lag) const {
    Row r = *this;
    r.wave = w;
    r.beat = on;
    r.rate = perBeat;
    r.phase = lag;
    return r;
  }
};

constexpr Row move(JointRole role, Axis axis, float amount) {
  const bool shift = axis == Axis::Rise || axis == Axis::Reach;
  return Row{role, axis, amount, shift ? Unit::LegLengths : Unit::Degrees};
}

enum class Envelope : std::uint8_t {
  None,    // 1 throughout
  RampIn,  // eases from 0 to 1 over its time, so a pose blends in instead of snapping
  Strike,  // a loop: wind back fast, strike, recover slowly
  Tuck,    // a loop: up and back down, as legs tuck in a jump
  Fall,    // gravity's ease-in, then held
};

struct Gait {
  float duty;               // share of the cycle a foot is on the ground
  std::array<float, 4> at;  // phase of each foot's touchdown: fl, fr, bl, br (people: l, r)
  float kneeLift_deg;
};

// The legs a state walks on, solved so planted feet keep to the ground.
struct Stride {
  const Gait* gait = nullptr;  // none: the state does not walk
  float strides = 1.0f;        // walk strides covered per leg cycle, where the legs can reach
  float crouch = 0.0f;         // share of the leg the hips sink by, feet kept under them
  float rock_deg = 0.0f;       // a gallop's rocking back, taken out of the legs again
  float lean_deg = 0.0f;       // a person's forward lean, taken out of the legs again
  float armSwing_deg = 0.0f;   // a person's arm swing against the opposite leg
};

struct StateMotion {
  Envelope envelope = Envelope::None;
  float envelope_s = 1.0f;  // a ramp's or a fall's length, a loop's period
  std::span<const Row> rows;
  Stride stride;
  float sway_deg = 0.0f;  // tail sway and head nod following the gait (the kFollow rows)
  float nod_deg = 0.0f;
};

using enum Axis;
using enum Unit;
using R = JointRole;

constexpr float kTau = 6.28318530717959f;

// Four-beat walk: left hind, left fore, right hind, right fore, a quarter apart.
inline constexpr Gait kWalk{0.65f, {0.25f, 0.75f, 0.0f, 0.5f}, 40.0f};
// Bounding gallop: the hind pair lands, then the fore pair half a cycle later.
inline constexpr Gait kGallop{0.3f, {0.5f, 0.6f, 0.0f, 0.08f}, 75.0f};
// People: a walk's step and a sprint's bound, left foot then right.
inline constexpr Gait kStep{0.6f, {0.0f, 0.5f, 0.0f, 0.0f}, 35.0f};
inline constexpr Gait kSprint{0.35f, {0.0f, 0.5f, 0.0f, 0.0f}, 95.0f};

// Tails and heads follow the body a little late, by the state's sway and nod.
inline constexpr Row kFollow[] = {
    move(R::Tail, Yaw, 1.0f).in(Sway).sine(Beat::Legs, 1.0f, 0.15f),
    move(R::TailTip, Yaw, 1.0f).in(Sway).sine(Beat::Legs, 1.0f, 0.3f),
    move(R::Neck, Pitch, 1.0f).in(Nod).sine(Beat::Legs, 2.0f, 0.15f),
    move(R::Head, Pitch, -0.5f).in(Nod).sine(Beat::Legs, 2.0f, 0.3f),
    move(R::Trunk, Pitch, 1.5f).in(Nod).sine(Beat::Legs, 1.0f, 0.25f),
    move(R::TrunkTip, Pitch, 2.0f).in(Nod).sine(Beat::Legs, 1.0f, 0.4f),
};

// Standing: breathing, a slow look around, a tail's swish, an ear's flick. Most of the clock's
// rates were tuned in radians per second, hence the division.
inline constexpr Row kBreathe[] = {
    move(R::Body, Rise, 0.012f).sine(Beat::Clock, 0.35f, 0.0f),
    move(R::Neck, Yaw, 20.0f).sine(Beat::Clock, 0.45f / kTau, 0.0f),
    move(R::Neck, Pitch, 4.0f).sine(Beat::Clock, 0.7f / kTau, -1.0f / kTau),
    move(R::Head, Yaw, 10.0f).sine(Beat::Clock, 0.45f / kTau, 0.6f / kTau),
    move(R::Tail, Yaw, 12.0f).sine(Beat::Clock, 1.3f / kTau, 0.0f),
    move(R::TailTip, Yaw, 14.0f).sine(Beat::Clock, 1.3f / kTau, 0.8f / kTau),
    move(R::Trunk, Pitch, 6.0f).sine(Beat::Clock, 0.8f / kTau, 0.0f),
    move(R::TrunkTip, Pitch, 10.0f).sine(Beat::Clock, 0.8f / kTau, 0.7f / kTau),
    move(R::EarL, Yaw, 25.0f).flick(Beat::Clock, 0.9f / kTau),
    move(R::EarR, Yaw, -25.0f).flick(Beat::Clock, 0.9f / kTau),
    move(R::ArmL, Roll, 3.0f).sine(Beat::Clock, 0.35f, 0.0f),
    move(R::ArmR, Roll, -3.0f).sine(Beat::Clock, 0.35f, 0.0f),
};

// Dying, every rig falls onto its right side and lies still.
inline constexpr Row kFall[] = {
    move(R::Body, Roll, 90.0f),     move(R::Body, Rise, 1.0f).in(FallDrop),
    move(R::Neck, Pitch, 15.0f),    move(R::Head, Pitch, 10.0f),
    move(R::Jaw, Pitch, 20.0f),     move(R::LegFL, Pitch, -20.0f),
    move(R::LegFR, Pitch, -10.0f),  move(R::LegBL, Pitch, 20.0f),
    move(R::LegBR, Pitch, 10.0f),   move(R::ArmL, Roll, 40.0f),
    move(R::ArmR, Roll, -20.0f),    move(R::LegL, Pitch, -15.0f),
    move(R::LegLLow, Pitch, 30.0f),
};

inline constexpr Row kQuadCreep[] = {
    move(R::Neck, Pitch, 25.0f),
    move(R::Head, Pitch, -20.0f),
};

inline constexpr Row kQuadRun[] = {
    move(R::Body, Rise, 0.06f).sine(Beat::Legs, 1.0f, -0.05f),
    move(R::Neck, Pitch, 12.0f),
    move(R::Neck, Pitch, 8.0f).sine(Beat::Legs, 1.0f, 0.35f),
    move(R::Tail, Pitch, -25.0f),
    move(R::EarL, Pitch, 30.0f),
    move(R::EarR, Pitch, 30.0f),
};

// A lunge with the jaw open, ears back.
inline constexpr Row kQuadAttack[] = {
    move(R::Body, Reach, 0.3f),      move(R::Body, Rise, -0.05f),
    move(R::Body, Pitch, 8.0f),      move(R::Neck, Pitch, 15.0f),
    move(R::Head, Pitch, -25.0f),    move(R::Jaw, Pitch, 40.0f),
    move(R::LegFL, Pitch, -45.0f),   move(R::LegFR, Pitch, -35.0f),
    move(R::LegFLLow, Pitch, 30.0f), move(R::LegBL, Pitch, 25.0f),
    move(R::LegBR, Pitch, 30.0f),    move(R::Tail, Pitch, -30.0f),
    move(R::Trunk, Pitch, -50.0f),   move(R::TrunkTip, Pitch, -40.0f),
    move(R::EarL, Yaw, -30.0f),      move(R::EarR, Yaw, 30.0f),
};

inline constexpr Row kQuadJump[] = {
    // The body tips up at take-off and down at landing: a cosine over half the loop.
    move(R::Body, Pitch, -18.0f).sine(Beat::Loop, 0.5f, -0.25f).free(),
    move(R::LegFL, Pitch, -55.0f),
    move(R::LegFR, Pitch, -50.0f),
    move(R::LegFLLow, Pitch, 90.0f),
    move(R::LegFRLow, Pitch, 85.0f),
    move(R::LegBL, Pitch, 45.0f),
    move(R::LegBR, Pitch, 50.0f),
    move(R::LegBLLow, Pitch, -50.0f),
    move(R::LegBRLow, Pitch, -55.0f),
    move(R::Tail, Pitch, -20.0f),
    move(R::Neck, Pitch, -10.0f),
};

inline constexpr Row kQuadEat[] = {
    move(R::Body, Pitch, 6.0f),
    move(R::Neck, Pitch, 1.0f).in(HeadDown),
    move(R::Head, Pitch, 0.45f).in(HeadDown),
    move(R::Jaw, Pitch, 14.0f).pulse(Beat::StateTime, 2.5f),
    move(R::Trunk, Pitch, -35.0f).pulse(Beat::StateTime, 2.5f),
    move(R::Tail, Yaw, 10.0f).sine(Beat::Clock, 1.3f / kTau, 0.0f).free(),
};

// Lower and stiller than eating, the forelegs splayed.
inline constexpr Row kQuadDrink[] = {
    move(R::Body, Pitch, 10.0f),
    move(R::Body, Rise, -0.06f),
    move(R::Neck, Pitch, 1.15f).in(HeadDown),
    move(R::Head, Pitch, 0.35f).in(HeadDown),
    move(R::Jaw, Pitch, 5.0f).pulse(Beat::StateTime, 1.5f),
    move(R::Trunk, Pitch, 15.0f),
    move(R::LegFL, Roll, 10.0f),
    move(R::LegFR, Roll, -10.0f),
};

inline constexpr Row kQuadRoar[] = {
    move(R::Body, Pitch, -6.0f),      move(R::Neck, Pitch, -30.0f),
    move(R::Head, Pitch, -25.0f),     move(R::Head, Yaw, 4.0f).sine(Beat::StateTime, 6.0f, 0.0f),
    move(R::Jaw, Pitch, 45.0f),       move(R::Trunk, Pitch, -100.0f),
    move(R::TrunkTip, Pitch, -60.0f), move(R::EarL, Yaw, 45.0f),
    move(R::EarR, Yaw, -45.0f),       move(R::Tail, Pitch, -20.0f),
};

// Body low in the water, the legs paddling in the walk's order, the tail steering.
inline constexpr Row kQuadSwim[] = {
    move(R::Body, Rise, -0.5f),
    move(R::Neck, Pitch, -15.0f),
    move(R::LegFL, Pitch, 35.0f).sine(Beat::Paddle, 1.0f, kWalk.at[0]),
    move(R::LegFR, Pitch, 35.0f).sine(Beat::Paddle, 1.0f, kWalk.at[1]),
    move(R::LegBL, Pitch, 35.0f).sine(Beat::Paddle, 1.0f, kWalk.at[2]),
    move(R::LegBR, Pitch, 35.0f).sine(Beat::Paddle, 1.0f, kWalk.at[3]),
    // The lower legs fold as the upper ones reach forward: a quarter cycle ahead.
    move(R::LegFLLow, Pitch, 30.0f).pulse(Beat::Paddle, 1.0f, kWalk.at[0] - 0.25f),
    move(R::LegFRLow, Pitch, 30.0f).pulse(Beat::Paddle, 1.0f, kWalk.at[1] - 0.25f),
    move(R::LegBLLow, Pitch, -30.0f).pulse(Beat::Paddle, 1.0f, kWalk.at[2] - 0.25f),
    move(R::LegBRLow, Pitch, -30.0f).pulse(Beat::Paddle, 1.0f, kWalk.at[3] - 0.25f),
    move(R::Tail, Yaw, 25.0f).sine(Beat::Paddle, 1.0f, 0.2f).free(),
    move(R::TailTip, Yaw, 30.0f).sine(Beat::Paddle, 1.0f, 0.4f).free(),
};

// A swing of the right arm, the left held back until the blow lands.
inline constexpr Row kBipedAttack[] = {
    move(R::Body, Pitch, 10.0f),  move(R::Body, Yaw, -15.0f),
    move(R::ArmR, Pitch, -95.0f), move(R::ArmL, Pitch, -30.0f).released(),
    move(R::LegL, Pitch, -25.0f), move(R::LegR, Pitch, 5.0f),
    move(R::Jaw, Pitch, 25.0f),
};

inline constexpr Row kBipedJump[] = {
    move(R::ArmL, Pitch, -150.0f), move(R::ArmR, Pitch, -150.0f),  move(R::LegL, Pitch, -40.0f),
    move(R::LegR, Pitch, -10.0f),  move(R::LegLLow, Pitch, 70.0f), move(R::LegRLow, Pitch, 40.0f),
};

// Bent at the hips over the ground, legs kept standing.
inline constexpr Row kBipedStoop[] = {
    move(R::Body, Pitch, 35.0f),
    move(R::LegL, Pitch, -35.0f),
    move(R::LegR, Pitch, -35.0f),
    move(R::Head, Pitch, 25.0f),
    move(R::ArmL, Pitch, -40.0f),
    move(R::ArmR, Pitch, -40.0f),
    move(R::Jaw, Pitch, 10.0f).pulse(Beat::StateTime, 2.5f),
};

// Head back, arms flung out and shaking.
inline constexpr Row kBipedRoar[] = {
    move(R::Head, Pitch, -25.0f), move(R::Jaw, Pitch, 35.0f),
    move(R::ArmL, Roll, 60.0f),   move(R::ArmL, Roll, 15.0f).sine(Beat::StateTime, 3.0f, 0.0f),
    move(R::ArmR, Roll, -60.0f),  move(R::ArmR, Roll, -15.0f).sine(Beat::StateTime, 3.0f, 0.0f),
};

// Chest deep, the arms reaching over in turn, the legs kicking.
inline constexpr Row kBipedSwim[] = {
    move(R::Body, Rise, -0.8f),
    move(R::ArmL, Pitch, -90.0f),
    move(R::ArmL, Pitch, -60.0f).sine(Beat::Paddle, 1.0f, 0.0f),
    move(R::ArmR, Pitch, -90.0f),
    move(R::ArmR, Pitch, 60.0f).sine(Beat::Paddle, 1.0f, 0.0f),
    move(R::LegL, Pitch, 25.0f).sine(Beat::Paddle, 1.0f, 0.0f),
    move(R::LegR, Pitch, -25.0f).sine(Beat::Paddle, 1.0f, 0.0f),
};

// A gallop's bound covers up to this many walk strides per leg cycle, so the renderer can
// advance one phase by ground speed alone.
constexpr float kGallopStrides = 2.5f;
// A creeping hunter lowers its hips by this share of its leg.
constexpr float kCreepDrop = 0.22f;
// The strike's loop and the jump's tuck; the attack state repeats at this pace.
constexpr float kStrikeLoop_s = 0.8f;
constexpr float kJumpLoop_s = 0.8f;

constexpr std::size_t kPoseCount = static_cast<std::size_t>(Pose::Swim) + 1;

// A state that stands where it is: its rows over its envelope.
constexpr StateMotion inPlace(Envelope envelope, float envelope_s, std::span<const Row> rows) {
  StateMotion m;
  m.envelope = envelope;
  m.envelope_s = envelope_s;
  m.rows = rows;
  return m;
}
constexpr StateMotion strike(std::span<const Row> rows) {
  return inPlace(Envelope::Strike, kStrikeLoop_s, rows);
}
constexpr StateMotion tuck(std::span<const Row> rows) {
  return inPlace(Envelope::Tuck, kJumpLoop_s, rows);
}
constexpr StateMotion rampIn(float ramp_s, std::span<const Row> rows) {
  return inPlace(Envelope::RampIn, ramp_s, rows);
}

// Four legs on `gait`, with the hips sunk by `crouch` of the leg and the back rocked, a tail's
// sway and a head's nod following.
constexpr StateMotion onFour(const Gait& gait, float strides, float crouch, float rock_deg,
                             float sway_deg, float nod_deg, std::span<const Row> rows = {}) {
  StateMotion m;
  m.rows = rows;
  m.stride.gait = &gait;
  m.stride.strides = strides;
  m.stride.crouch = crouch;
  m.stride.rock_deg = rock_deg;
  m.sway_deg = sway_deg;
  m.nod_deg = nod_deg;
  return m;
}

// Two legs on `gait`, leaning forward, the arms swinging.
constexpr StateMotion onTwo(const Gait& gait, float strides, float lean_deg, float armSwing_deg) {
  StateMotion m;
  m.stride.gait = &gait;
  m.stride.strides = strides;
  m.stride.lean_deg = lean_deg;
  m.stride.armSwing_deg = armSwing_deg;
  return m;
}

// Every rig breathes and dies alike.
inline constexpr StateMotion kIdle = inPlace(Envelope::None, 1.0f, kBreathe);
inline constexpr StateMotion kDeath = inPlace(Envelope::Fall, kDeathFall_s, kFall);

struct RigMotions {
  StateMotion fourLegs;
  StateMotion twoLegs;
};

// Indexed by Pose, Rest first: a quadruped's motion, then a person's.
inline constexpr std::array<RigMotions, kPoseCount> kMotions = {{
    {StateMotion{}, StateMotion{}},                                                   // Rest
    {kIdle, kIdle},                                                                   // Idle
    {onFour(kWalk, 1.0f, 0.0f, 0.0f, 10.0f, 3.0f), onTwo(kStep, 1.0f, 0.0f, 20.0f)},  // Walk
    {onFour(kWalk, 1.0f, kCreepDrop, 0.0f, 6.0f, 1.0f, kQuadCreep),
     onTwo(kStep, 1.0f, 20.0f, 10.0f)},  // Creep
    {onFour(kGallop, kGallopStrides, 0.0f, 7.0f, 8.0f, 0.0f, kQuadRun),
     onTwo(kSprint, 2.0f, 12.0f, 50.0f)},                   // Run
    {strike(kQuadAttack), strike(kBipedAttack)},            // Attack
    {tuck(kQuadJump), tuck(kBipedJump)},                    // Jump
    {kDeath, kDeath},                                       // Death
    {rampIn(0.4f, kQuadEat), rampIn(0.4f, kBipedStoop)},    // Eat
    {rampIn(0.6f, kQuadDrink), rampIn(0.4f, kBipedStoop)},  // Drink
    {rampIn(0.35f, kQuadRoar), rampIn(0.35f, kBipedRoar)},  // Roar
    {rampIn(0.4f, kQuadSwim), rampIn(0.4f, kBipedSwim)},    // Swim
}};

}  // namespace qv::pose_motion

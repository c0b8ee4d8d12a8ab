#pragma once

#include <array>
#include <string_view>

// The names every part of the game shares: progress keys, scene names, tags, object names and
// animation flags, spelled exactly as the scenes and the store hold them.
namespace qv {

namespace keys {
inline constexpr std::string_view kLevel = "Level";            // the level to play next, 0..9
inline constexpr std::string_view kSavedLevel = "SavedLevel";  // the highest unlocked level
inline constexpr std::string_view kTotalScore = "TotalScore";  // the player's coins
inline constexpr std::string_view kCar2 = "car2";  // owned flags of character indices 1, 2, 3
inline constexpr std::string_view kCar3 = "car3";
inline constexpr std::string_view kCar4 = "car4";
inline constexpr std::string_view kEating = "Eating";  // written by the eating markers, never read
// Levels ended in this install, won or lost: the ad network's frequency cap waits for the first.
inline constexpr std::string_view kLevelsEnded = "LevelsEnded";
}  // namespace keys

namespace scenes {
inline constexpr std::string_view kSplash = "Splash";  // the first scene; nothing loads it by name
inline constexpr std::string_view kMainmenu = "Mainmenu";
inline constexpr std::string_view kInAppurchase = "InAppurchase";
inline constexpr std::string_view kLevelSelection = "LevelSelection";
inline constexpr std::string_view kLoading = "Loading";
inline constexpr std::string_view kMainScene = "MainScene";
}  // namespace scenes

namespace tags {
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kIsWaterTrigger =
    "isWaterTrigger";                                              // water, as the player meets it
inline constexpr std::string_view kWaterTrigger = "WaterTrigger";  // water, as creatures meet it
inline constexpr std::array<std::string_view, 3> kAnimalAlert = {"AnimalAlert", "AnimalAlert1",
                                                                 "AnimalAlert2"};
inline constexpr std::array<std::string_view, 3> kAnimalRunFast = {
    "AnimalRunFast", "AnimalRunFast1", "AnimalRunFast2"};
inline constexpr std::string_view kChurch = "Church";
inline constexpr std::array<std::string_view, 6> kEnemy = {"Enemy",  "Enemy1", "Enemy2",
                                                           "Enemy3", "Enemy4", "Enemy5"};
inline constexpr std::string_view kCarEnemy = "CarEnemy";
inline constexpr std::string_view kLightEnemy = "LightEnemy";
inline constexpr std::string_view kUntagged = "Untagged";
}  // namespace tags

namespace objects {
inline constexpr std::string_view kFixedJoystick = "Fixed Joystick";
inline constexpr std::string_view kPlayer2 = "Player2";  // what the patrol guard chases
inline constexpr std::string_view kTerrain = "Terrain";
}  // namespace objects

namespace flags {
inline constexpr std::string_view kIsIdle = "isIdle";
inline constexpr std::string_view kIsIdle1 = "isIdle1";  // the alert pose, with isIdle false
inline constexpr std::string_view kIsRun = "isRun";
inline constexpr std::string_view kIsWalk = "isWalk";
inline constexpr std::string_view kIsEating = "isEating";
inline constexpr std::string_view kIsAngry = "isAngry";
inline constexpr std::string_view kIsAttack = "isAttack";
inline constexpr std::string_view kIsAttackRun = "isAttackRun";
inline constexpr std::string_view kIsAttackBox = "isAttackBox";
inline constexpr std::string_view kIsDeath = "isDeath";
inline constexpr std::string_view kIsJump = "isJump";
inline constexpr std::string_view kIsGallop = "isGallop";
inline constexpr std::string_view kIsDrinking = "isDrinking";
inline constexpr std::string_view kIsEat = "isEat";
inline constexpr std::string_view kIsMastticate =
    "isMastticate";  // sic: the controllers spell it so
inline constexpr std::string_view kIsRoaring = "isRoaring";
inline constexpr std::string_view kIsRunFast = "isRunFast";
inline constexpr std::string_view kIsRunWithJump = "isRunWithJump";
inline constexpr std::string_view kIsSwimTail = "isSwimTail";
inline constexpr std::string_view kIsSwimLeg = "isSwimLeg";
inline constexpr std::string_view kIsSwimAttack = "isSwimAttack";
inline constexpr std::string_view kIsCreeping = "isCreeping";
inline constexpr std::string_view kIsSwimTrigger = "isSwimTrigger";  // the one trigger parameter
}  // namespace flags

// The HUD's show and hide states: Maincanvas children 0..3, then camButton, in playing order.
struct HudState {
  std::string_view show, hide;
};
inline constexpr std::array<HudState, 4> kMaincanvasStates = {
    {{"Score", "Score1"}, {"Timer", "Timer1"}, {"PlayerLife", "PlayerLife1"}, {"Pause", "Pause1"}}};
inline constexpr HudState kCamButtonState = {"Cam", "Cam1"};

}  // namespace qv

/*
 * Checks what the alert and run zones do to creature poses, fright flags and markers on each
 * level. A row of kZoneRows names a zone tag, a level and the expected changes as short text;
 * parseChanges turns the text into FlagChange entries, and expectAfter turns those into a full
 * vector of poses to compare after a contact. Comparing all poses, fright flags and markers also
 * catches writes to things the row does not mention. The tests after the table cover repeated
 * entry, near-miss tags, absent objects and allocation.
 */
#include <sstream>

#include "player_zones/zone_scene.h"
#include "support/allocation_counter.h"

namespace qv::test {
namespace {

// One creature's expected flags, written as the level tables read: "A0 -isIdle +isAngry" is
// Animals[0] with "isIdle" false and "isAngry" true; groups are separated by ';'.
struct FlagChange {
  // True picks the Animals array, false picks Characters.
  bool animal;
  int index;
  std::string flag;
  bool value;
};

// Turns "C0 -isIdle +isIdle1" into two entries for Characters[0]: isIdle false and isIdle1 true.
// Empty text gives an empty list, which the test reads as "no pose may change".
std::vector<FlagChange> parseChanges(const std::string& text) {
  std::vector<FlagChange> out;
  std::istringstream groups(text);
  std::string group;
  while (std::getline(groups, group, ';')) {
    std::istringstream words(group);
    std::string who, word;
    // A group with no words, such as one after a trailing ';', is skipped.
    if (!(words >> who)) continue;
    const bool animal = who[0] == 'A';
    // Takes everything after the letter, so "A13" gives 13 and not 1.
    const int index = std::stoi(who.substr(1));
    while (words >> word) out.push_back({animal, index, word.substr(1), word[0] == '+'});
  }
  return out;
}

// Kept apart from -1, which the table uses as a bad level number with a controller present.
constexpr int kNoController = -100;

struct ZoneRow {
  const char* tag;
  int level;  // kNoController: the player has no level controller
  const char* onEnter;
  const char* onLeave;  // the alert zones' undoing; empty when leaving changes no pose
  const char* fright;   // the fright flags raised, by number: "01" is isRunFast and isRunFast1
  int marker;           // the marker hidden in both marker arrays, or -1
};

// Used in failure messages. A row without a controller prints its level as -100.
std::ostream& operator<<(std::ostream& os, const ZoneRow& r) {
  return os << r.tag << " on level " << r.level;
}

const char* const kAngry0 = "A0 -isIdle -isEating +isAngry";
// The order of groups within a text does not matter, since each change goes to its own slot.
// Marker numbers run on across zones and levels, so they drift from the level number: level 4 uses
// 4 and 5, level 5 uses 6, and level 9 uses 13 to 15.
const ZoneRow kZoneRows[] = {
    // Alert zone 1 on every level.
    {"AnimalAlert", 0, kAngry0, "A0 +isEating -isAngry", "", -1},
    {"AnimalAlert", 1, "C0 -isIdle +isIdle1; C1 -isIdle +isIdle1",
     "C0 +isIdle -isIdle1; C1 +isIdle -isIdle1", "", -1},
    {"AnimalAlert", 2, "A1 -isIdle +isEating; A2 -isIdle +isEating",
     "A1 +isIdle -isEating; A2 +isIdle -isEating", "", -1},
    {"AnimalAlert", 3, "C2 -isIdle +isIdle1; C3 -isIdle +isIdle1",
     "C2 +isIdle -isIdle1; C3 +isIdle -isIdle1", "", -1},
    {"AnimalAlert", 4, "A3 -isIdle +isIdle1; C4 -isIdle +isIdle1",
     "A3 +isIdle -isIdle1; C4 +isIdle -isIdle1", "", -1},
    {"AnimalAlert", 5, "A5 -isIdle -isEating +isAngry; A6 -isIdle -isEating +isAngry",
     "A5 +isEating -isAngry; A6 +isEating -isAngry", "", -1},
    {"AnimalAlert", 6, "A7 -isIdle +isEating; C6 -isIdle +isIdle1",
     "C6 +isIdle -isIdle1; A7 +isIdle -isEating", "", -1},
    {"AnimalAlert", 7, "A8 -isIdle -isEating +isAngry", "A8 +isEating -isAngry", "", -1},
    {"AnimalAlert", 8, "C7 -isIdle +isIdle1; C8 -isIdle +isIdle1",
     "C7 +isIdle -isIdle1; C8 +isIdle -isIdle1", "", -1},
    {"AnimalAlert", 9, "A11 -isIdle +isEating; C11 -isIdle +isIdle1",
     "A11 +isIdle -isEating; C11 +isIdle -isIdle1", "", -1},
    // Alert zone 2 on its four levels, and one it does not list.
    {"AnimalAlert1", 4, "A4 -isIdle +isIdle1; C5 -isIdle +isIdle1",
     "A4 +isIdle -isIdle1; C5 +isIdle -isIdle1", "", -1},
    {"AnimalAlert1", 7, "A9 -isIdle +isIdle1", "A9 +isIdle -isIdle1", "", -1},
    {"AnimalAlert1", 8, "C9 -isIdle +isIdle1; C10 -isIdle +isIdle1",
     "C9 +isIdle -isIdle1; C10 +isIdle -isIdle1", "", -1},
    {"AnimalAlert1", 9, "A12 -isIdle +isIdle1; C12 -isIdle +isIdle1",
     "A12 +isIdle -isIdle1; C12 +isIdle -isIdle1", "", -1},
    {"AnimalAlert1", 0, "", "", "", -1},
    // Alert zone 3.
    {"AnimalAlert2", 7, "A10 -isIdle +isIdle1", "A10 +isIdle -isIdle1", "", -1},
    {"AnimalAlert2", 9, "A13 -isIdle +isIdle1; C13 -isIdle +isIdle1",
     "A13 +isIdle -isIdle1; C13 +isIdle -isIdle1", "", -1},
    {"AnimalAlert2", 4, "", "", "", -1},
    // Run zone 1 on every level. Level 7 raises one fright flag; level 5 hides marker 6.
    {"AnimalRunFast", 0, "A0 -isIdle -isAngry -isEating +isRun", "", "01", 0},
    {"AnimalRunFast", 1, "C0 +isRun -isIdle -isIdle1; C1 +isRun -isIdle -isIdle1", "", "01", 1},
    {"AnimalRunFast", 2, "A1 -isIdle -isEating +isRun; A2 -isIdle -isEating +isRun", "", "01", 2},
    {"AnimalRunFast", 3, "C2 +isRun -isIdle -isIdle1; C3 +isRun -isIdle -isIdle1", "", "01", 3},
    {"AnimalRunFast", 4, "C4 +isRun -isIdle -isIdle1; A3 -isIdle -isIdle1 +isRun", "", "01", 4},
    {"AnimalRunFast", 5,
     "A5 -isIdle -isAngry -isEating +isRun; A6 -isIdle -isAngry -isEating +isRun", "", "01", 6},
    {"AnimalRunFast", 6, "A7 -isIdle -isEating +isRun; C6 +isRun -isIdle -isIdle1", "", "01", 7},
    {"AnimalRunFast", 7, "A8 -isIdle -isAngry -isEating +isRun", "", "0", 8},
    {"AnimalRunFast", 8, "C7 +isRun -isIdle -isIdle1; C8 +isRun -isIdle -isIdle1", "", "01", 11},
    // Level 9's civilians keep their "isIdle1".
    {"AnimalRunFast", 9, "A11 -isIdle -isEating +isRun; C11 +isRun -isIdle", "", "01", 13},
    // Run zone 2.
    {"AnimalRunFast1", 4, "C5 +isRun -isIdle -isIdle1; A4 -isIdle -isIdle1 +isRun", "", "23", 5},
    {"AnimalRunFast1", 7, "A9 -isIdle -isIdle1 +isRun", "", "1", 9},
    {"AnimalRunFast1", 8, "C9 +isRun -isIdle -isIdle1; C10 +isRun -isIdle -isIdle1", "", "23", 12},
    {"AnimalRunFast1", 9, "A12 -isIdle -isIdle1 +isRun; C12 +isRun -isIdle", "", "23", 14},
    {"AnimalRunFast1", 0, "", "", "", -1},
    // Run zone 3.
    {"AnimalRunFast2", 7, "A10 -isIdle -isIdle1 +isRun", "", "2", 10},
    {"AnimalRunFast2", 9, "A13 -isIdle -isIdle1 +isRun; C13 +isRun -isIdle", "", "45", 15},
    {"AnimalRunFast2", 8, "", "", "", -1},
    // No table covers a bad level number or a scene without a level controller.
    {"AnimalAlert", -1, "", "", "", -1},
    {"AnimalAlert", 10, "", "", "", -1},
    {"AnimalRunFast", 10, "", "", "", -1},
    {"AnimalRunFast1", -1, "", "", "", -1},
    {"AnimalAlert2", kNoController, "", "", "", -1},
    {"AnimalRunFast", kNoController, "", "", "", -1},
};

class ZoneRules : public ZoneScene, public ::testing::WithParamInterface<ZoneRow> {
 protected:
  // The zone's own flag: inside an alert zone, or a run zone entered.
  bool ownFlag(const std::string& tag) {
    // Alert zones are tracked in isAnimalAlert and run zones in isPauseZone. The fright flags in
    // isRunFast are a separate effect, checked by expectFright.
    if (tag == "AnimalAlert") return player_->isAnimalAlert[0];
    if (tag == "AnimalAlert1") return player_->isAnimalAlert[1];
    if (tag == "AnimalAlert2") return player_->isAnimalAlert[2];
    if (tag == "AnimalRunFast") return player_->isPauseZone[0];
    if (tag == "AnimalRunFast1") return player_->isPauseZone[1];
    return player_->isPauseZone[2];
  }

  // Sets each flag to the opposite of what the contact should leave, so the check proves the
  // write; returns the poses the contact should end with.
  std::vector<bool> expectAfter(const std::vector<FlagChange>& changes) {
    for (const FlagChange& c : changes) animator(c.animal, c.index).setBool(c.flag, !c.value);
    // The snapshot comes after the flags have been set to their opposites, and then only the
    // listed slots are overwritten. For "A0 +isEating" the flag is lowered first and expected to
    // be true, while all other slots must keep their snapshot value.
    std::vector<bool> want = poses();
    for (const FlagChange& c : changes) want[poseSlot(c)] = c.value;
    return want;
  }

  // Maps a change to its place in the vector from poses(): animals first, then characters, with
  // one run of kPoseFlags per creature. The first flag of C0 is therefore at kCreatures *
  // kPoseFlags.size(). The flag must be one of kPoseFlags, because the search has no other end.
  static size_t poseSlot(const FlagChange& c) {
    size_t flag = 0;
    while (kPoseFlags[flag] != c.flag) ++flag;
    return ((c.animal ? 0 : kCreatures) + c.index) * kPoseFlags.size() + flag;
  }

  // Undoes the arithmetic of poseSlot to name the slots that differ, with the value found. The
  // quotient gives the creature, the remainder gives the flag, and creatures from kCreatures
  // upward are characters.
  static std::string describePose(const std::vector<bool>& got, const std::vector<bool>& want) {
    std::string out;
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] == want[i]) continue;
      const size_t creature = i / kPoseFlags.size();
      out += (creature < kCreatures ? "A" : "C") + std::to_string(creature % kCreatures) + "." +
             kPoseFlags[i % kPoseFlags.size()] + (got[i] ? " true" : " false") + "; ";
    }
    return out;
  }

  // Tests all six flags, so those not listed must be down. "23" demands isRunFast[2] and [3] true
  // and the other four false; an empty string demands all six false.
  void expectFright(const std::string& raised) {
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(player_->isRunFast[k], raised.find(char('0' + k)) != std::string::npos)
          << "isRunFast " << k;
    }
  }

  // Passing -1 matches no index, so all markers in both arrays must still be active.
  void expectMarkers(int hidden) {
    for (int m = 0; m < kMarkers; ++m) {
      EXPECT_EQ(player_->alertMarkers[m]->activeSelf(), m != hidden) << "alert marker " << m;
      EXPECT_EQ(player_->runMarkers[m]->activeSelf(), m != hidden) << "run marker " << m;
    }
  }
};

TEST_P(ZoneRules, EnteringAndLeavingSetExactlyTheLevelsFlags) {
  const ZoneRow& row = GetParam();
  const std::string tag = row.tag;
  const bool alertZone = tag.starts_with("AnimalAlert");
  // A stray write that happens to equal the scrambled value goes unnoticed in one pass; the pass
  // with inverted poses exposes it.
  for (bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "inverted poses" : "poses");
    // Rebuilt for each pass, because run zones leave fright flags raised and markers hidden.
    // Without this the second pass would succeed on leftovers from the first.
    build();
    if (row.level == kNoController) {
      player_->Game = nullptr;
    } else {
      game_->level_no = row.level;
    }
    scramblePoses(inverted);
    SceneObject& z = zone(tag);

    // Has to come before the contact: it changes the poses as well as computing the expected
    // result.
    std::vector<bool> want = expectAfter(parseChanges(row.onEnter));
    enter(z);
    std::vector<bool> got = poses();
    EXPECT_EQ(got, want) << "entering, wrong: " << describePose(got, want);
    // Holds for all rows, including those with a bad level or no controller, so the zone's own
    // flag must not depend on finding a level table.
    EXPECT_TRUE(ownFlag(tag));
    expectFright(row.fright);
    expectMarkers(row.marker);

    // For run zones the text is empty, so the expected result is just the poses as they stand, and
    // leaving must not touch them.
    want = expectAfter(parseChanges(row.onLeave));
    leave(z);
    got = poses();
    EXPECT_EQ(got, want) << "leaving, wrong: " << describePose(got, want);
    // Alert flags follow the player; run zones stay entered and their fright stays raised.
    EXPECT_EQ(ownFlag(tag), !alertZone);
    expectFright(row.fright);
    expectMarkers(row.marker);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ZoneRules, ::testing::ValuesIn(kZoneRows),
                         [](const ::testing::TestParamInfo<ZoneRow>& p) {
                           const int level = p.param.level;
                           // Test names may not contain a minus sign, so level -1 becomes
                           // "LevelMinus1". The kNoController test comes first because that value
                           // is negative too.
                           const std::string suffix = level == kNoController ? "NoController"
                                                      : level < 0
                                                          ? "LevelMinus" + std::to_string(-level)
                                                          : "Level" + std::to_string(level);
                           return std::string(p.param.tag) + "_" + suffix;
                         });

using ZoneEdges = ZoneScene;

// Entering lowers isIdle and isEating and raises isAngry. Leaving raises isEating and lowers
// isAngry but does not bring isIdle back, so the goat ends with isIdle false although it began
// true.
TEST_F(ZoneEdges, LeavingTheGoatsAlertZoneLeavesItOffIdleAndEatingAgain) {
  build();
  game_->level_no = 0;
  AnimatorComponent& goat = animator(true, 0);
  goat.setBool("isIdle", true);
  goat.setBool("isEating", true);
  SceneObject& z = zone("AnimalAlert");
  enter(z);
  leave(z);
  EXPECT_FALSE(goat.getBool("isIdle"));
  EXPECT_TRUE(goat.getBool("isEating"));
  EXPECT_FALSE(goat.getBool("isAngry"));
}

TEST_F(ZoneEdges, EnteringARunZoneAgainRepeatsItsActions) {
  build();
  game_->level_no = 1;
  SceneObject& z = zone("AnimalRunFast");
  enter(z);
  player_->isRunFast[0] = false;  // as a kill would
  animator(false, 0).setBool("isRun", false);
  // There was no leave in between and isPauseZone[0] is already true, so this fails if the zone
  // acts only on its first contact.
  enter(z);
  EXPECT_TRUE(player_->isRunFast[0]);
  EXPECT_TRUE(animator(false, 0).getBool("isRun"));
}

TEST_F(ZoneEdges, TagsDifferingInAnyCharacterMatchNothing) {
  build();
  // Level 9 has entries for all six creature zones, and timecheck lets water change the controls,
  // so a tag that matched too loosely would have something to act on.
  game_->level_no = 9;
  game_->timecheck = true;
  scramblePoses();
  const std::vector<bool> before = poses();
  // The tags differ by case, a trailing space, a number past the last zone or a missing prefix, so
  // comparison must be exact over the whole string.
  for (const char* tag :
       {"iswatertrigger", "IsWaterTrigger", "animalalert", "ANIMALALERT1", "AnimalAlert ",
        "animalRunFast", "AnimalRunFast3", "WaterTrigger", "Player"}) {
    SceneObject& z = zone(tag);
    enter(z);
    leave(z);
  }
  EXPECT_EQ(poses(), before);
  const bool flags[] = {player_->isWaterTrigger,   player_->isAnimalAlert[0],
                        player_->isAnimalAlert[1], player_->isAnimalAlert[2],
                        player_->isPauseZone[0],   player_->isPauseZone[1],
                        player_->isPauseZone[2]};
  for (bool f : flags) EXPECT_FALSE(f);
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(player_->isRunFast[k]) << k;
  for (int m = 0; m < kMarkers; ++m) EXPECT_TRUE(player_->runMarkers[m]->activeSelf()) << m;
  // Entering water while playing hides this control.
  EXPECT_TRUE(game_->Player_Buttons[1]->activeSelf());
  EXPECT_EQ(game_->Player_Buttons[0]->getComponent<Image>()->sprite, kLandImages[0]);
}

TEST_F(ZoneEdges, MissingCreaturesMarkersAndControlsAreSkipped) {
  build(false);
  // A hole, an object without an animation controller, and arrays shorter than the tables.
  SceneObject& bare = scene_->createObject("Bare");
  SceneObject& marker = scene_->createObject("Marker");
  // Three kinds of gap: index 0 is an empty reference, index 1 has no animator, and anything from
  // 2 up is past the end. Level 2, for instance, asks for both A1 and A2.
  player_->Animals = {Ref<SceneObject>(), &bare};
  player_->Characters = {&bare};
  player_->alertMarkers = {&marker};
  game_->Player_Buttons = {&bare};
  game_->Player_ButtonsSprite.clear();
  game_->timecheck = true;
  // Going through all ten levels sets each level table against the short arrays.
  for (int level = 0; level < 10; ++level) {
    game_->level_no = level;
    for (const char* tag : {"isWaterTrigger", "AnimalAlert", "AnimalAlert1", "AnimalAlert2",
                            "AnimalRunFast", "AnimalRunFast1", "AnimalRunFast2"}) {
      SceneObject& z = zone(tag);
      enter(z);
      leave(z);
    }
  }
  EXPECT_TRUE(player_->isPauseZone[0] && player_->isPauseZone[1] && player_->isPauseZone[2]);
  // Raised by the third run zone on level 9, whose creatures A13 and C13 are both absent, so
  // skipping creatures must not cut short the rest of the zone's work.
  EXPECT_TRUE(player_->isRunFast[5]);
  EXPECT_FALSE(marker.activeSelf());  // level 0's, the one marker the scene has
}

TEST_F(ZoneEdges, ContactsAllocateNothingOnceEachControlHasHeldBothImages) {
  build();
  game_->level_no = 9;
  game_->timecheck = true;
  // The zones are created up front, because making objects inside the counted walk would allocate.
  std::vector<SceneObject*> zones;
  for (const char* tag : {"isWaterTrigger", "AnimalAlert", "AnimalAlert1", "AnimalAlert2",
                          "AnimalRunFast", "AnimalRunFast1", "AnimalRunFast2"}) {
    zones.push_back(&zone(tag));
  }
  auto walkThrough = [&] {
    for (SceneObject* z : zones) {
      enter(*z);
      leave(*z);
    }
  };
  // An uncounted pass in which the controls take both water and land images, so storage they need
  // for either is in place before counting starts.
  walkThrough();
  AllocationCounter allocations;
  // Repeated contacts do their work again, so this pass measures real updates and not early exits.
  walkThrough();
  EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace qv::test

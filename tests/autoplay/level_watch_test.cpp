#include "bot/level_watch.h"

#include <functional>
#include <string>

#include "base/vocabulary.h"
#include "creatures/fighting_animal.h"
#include "level/game_manager.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"
#include "player/player_collision.h"
#include "support/game_fixture.h"

namespace qv::test {
namespace {

// How a level ended, read once its end panel is up. Each case plays the level and makes the
// writes its ending's writer makes (a fighting animal's kill, a civilian in the church, the
// countdown, the last strike), then lets the real frames bring up the panel, which says the same
// cause as the bot's line in the player's words.
class LevelWatchEndings : public GameFixture {
 protected:
  GameManager& enter(int level) {
    startGame();
    services().store->setInt(keys::kLevel, level);
    load(std::string(scenes::kMainScene));
    advance(2.1);
    auto& game = at<GameManager>("GameManager");
    game.StartOk();
    watch_.begin(*services().store);
    return game;
  }

  std::string watchUntilEnded() {
    for (int i = 0; i < 60 * 5 && !watch_.ended(); ++i) {
      frame();
      watch_.observe(&scene(), *services().store);
    }
    return watch_.line(at<GameManager>("GameManager").level_no, 0, 7);
  }

  LevelWatch watch_;
};

TEST_F(LevelWatchEndings, EachEndingIsToldByItsCause) {
  const struct {
    int level;
    std::function<void(GameManager&, Scene&)> end;
    std::string line;
    std::string says;  // on the loss panels, the failure panel's and the skip offer's alike
  } cases[] = {
      {0,
       [](GameManager& game, Scene&) {
         game.success = true;
         game.timecheck = false;
       },
       "level 0 animal 0 seed 7: won 0.0 s", ""},
      {7,
       [](GameManager& game, Scene& scene) {
         scene.findObject("Levels/Level7/Lion")->getComponent<FightingAnimal>()->playerDeath = true;
         game.playercol->isDeath = true;
         // The retirement of the HUD is the killer's to run; the watch reads only the panel.
         Sequence retire = game.loseLevel(outcome::kFightEatingAware, nullptr, "the lion");
       },
       "level 7 animal 0 seed 7: lost: killed by LionCollision at 0.0 s", "Killed by the lion"},
      {1,
       [](GameManager& game, Scene&) {
         Sequence retire = game.loseLevel(outcome::kEscape, nullptr);
       },
       "level 1 animal 0 seed 7: lost: civilian reached the church at 0.0 s",
       "A villager reached the church"},
      {0, [](GameManager& game, Scene&) { game.timer = 1.2f; },
       "level 0 animal 0 seed 7: lost: time up", "Time is up"},
  };
  for (const auto& c : cases) {
    GameManager& game = enter(c.level);
    c.end(game, scene());
    EXPECT_EQ(watchUntilEnded(), c.line);
    EXPECT_EQ(watch_.outcome().coins, watch_.outcome().won ? 600 : 0) << c.line;
    if (c.says.empty()) continue;
    for (const Ref<Text>& cause : game.causeText) EXPECT_EQ(cause->text, c.says) << c.line;
    for (const Ref<Text>& hint : game.hintText) EXPECT_FALSE(hint->text.empty()) << c.line;
  }
}

}  // namespace
}  // namespace qv::test

#include "bot/level_watch.h"

#include <functional>
#include <string>

#include "base/vocabulary.h"
#include "creatures/fighting_animal.h"
#include "level/game_manager.h"
#include "platform/store/progress_store.h"
#include "player/player_collision.h"
#include "support/game_fixture.h"

namespace qv::test {
namespace {

// How a level ended, read once its end panel is up. Each case plays the level and makes the
// writes its ending's writer makes (a fighting animal's kill, a civilian in the church, the
// countdown, the last strike), then lets the real frames bring up the panel.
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
  } cases[] = {
      {0,
       [](GameManager& game, Scene&) {
         game.success = true;
         game.timecheck = false;
       },
       "level 0 animal 0 seed 7: won 0.0 s"},
      {7,
       [](GameManager& game, Scene& scene) {
         scene.findObject("Levels/Level7/Lion")->getComponent<FightingAnimal>()->playerDeath = true;
         game.playercol->isDeath = true;
         game.fail = true;
         game.timecheck = false;
       },
       "level 7 animal 0 seed 7: lost: killed by LionCollision at 0.0 s"},
      {1,
       [](GameManager& game, Scene&) {
         game.fail = true;
         game.timecheck = false;
       },
       "level 1 animal 0 seed 7: lost: civilian reached the church at 0.0 s"},
      {0, [](GameManager& game, Scene&) { game.timer = 1.2f; },
       "level 0 animal 0 seed 7: lost: time up"},
  };
  for (const auto& c : cases) {
    GameManager& game = enter(c.level);
    c.end(game, scene());
    EXPECT_EQ(watchUntilEnded(), c.line);
    EXPECT_EQ(watch_.outcome().coins, watch_.outcome().won ? 600 : 0) << c.line;
  }
}

}  // namespace
}  // namespace qv::test

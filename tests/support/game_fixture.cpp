/*
 * Drives one real game per test round inside its own temporary folder. SetUp makes the folder and
 * resets the globals; TearDown drops the game, then the folder. Between them a test may write
 * scenes, then makes the game and loads and steps it through the runtime. The order matters:
 * makeGame passes on the assets path as it stands at that moment, so a later switch to the private
 * copy doesn't reach those options.
 */
#include "support/game_fixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/globals.h"

namespace qv::test {

void GameFixture::SetUp() {
  // A test may tear down and set up again between cases: each round starts on the shipped
  // assets, so a scene it writes lands in that round's own copy.
  copied_ = false;
  const char* root = std::getenv("QV_SOURCE_DIR");
  // A failed ASSERT returns from SetUp here, before a path is built from a null pointer.
  ASSERT_NE(root, nullptr) << "run through ctest, which sets QV_SOURCE_DIR";
  assets_ = std::filesystem::path(root) / "assets";
  // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
  // the folder's real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-game-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  data_ = pattern;
  globals().resetAll();
}

void GameFixture::TearDown() {
  // The game may still hold files in the data folder open.
  game_.reset();
  // googletest runs TearDown even after a fatal failure in SetUp, so the folder may never have
  // been made.
  if (data_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(data_, ec);
}

void GameFixture::copyAssets() {
  if (copied_) return;
  const std::filesystem::path copy = data_ / "assets";
  std::filesystem::copy(assets_, copy, std::filesystem::copy_options::recursive);
  assets_ = copy;
  copied_ = true;
}

std::filesystem::path GameFixture::scenePath(const std::string& scene) const {
  return assets_ / "scenes" / (scene + ".json");
}

void GameFixture::writeScene(const std::string& scene, const std::string& text) {
  copyAssets();
  std::ofstream out(scenePath(scene));
  out << text;
  ASSERT_TRUE(out.good()) << "could not write " << scenePath(scene);
}

void GameFixture::makeGame() {
  GameOptions options;
  options.dataDir = data_ / "data";
  options.assetsDir = assets_;
  game_ = std::make_unique<Game>(options);
}

void GameFixture::startGame() {
  makeGame();
  const auto error = game_->start();
  ASSERT_FALSE(error) << *error;
}

std::optional<std::string> GameFixture::tryLoad(const std::string& scene) {
  // The request is applied at once rather than left for a later frame, so the caller gets the load
  // error directly.
  game_->runtime().requestLoad(scene);
  return game_->runtime().applyPendingLoad();
}

void GameFixture::load(const std::string& scene) {
  const auto error = tryLoad(scene);
  ASSERT_FALSE(error) << *error;
  frame();
}

void GameFixture::frame() {
  run(1);
}

void GameFixture::run(int frames, float dt_s) {
  for (int i = 0; i < frames; ++i) {
    const auto error = game_->runtime().frame(dt_s);
    ASSERT_FALSE(error) << *error;
  }
}

void GameFixture::advance(double seconds) {
  // Frames are never split: if each moves the clock by 1/60 s, advance(0.04) takes three and ends
  // near 0.05. The 1e-9 margin avoids an extra frame when rounding leaves the clock just short.
  const double until = now() + seconds;
  while (now() < until - 1e-9) {
    frame();
    // The ASSERT inside run() returns only from run(). Without this check, a failing frame that
    // leaves the clock still would loop forever.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

double GameFixture::now() {
  return game_->runtime().clock().time_s;
}
Scene& GameFixture::scene() {
  return *game_->runtime().scene();
}
Services& GameFixture::services() {
  return game_->services();
}

}  // namespace qv::test

/*
 * Holds two ProgressStore backends, one in memory and one in an SQLite file, to the same promises.
 * The typed fixture builds its backend and then a new store from it for each test, so no test
 * leans on values left by another. The tests reach the store through the base interface alone,
 * which means a backend added to the type list runs them all unchanged.
 */
#include "platform/store/progress_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_folder.h"

namespace qv {
namespace {

constexpr std::string_view kGameKeys[] = {"Level", "SavedLevel", "TotalScore", "car2",
                                          "car3",  "car4",       "Eating"};

struct MemoryBackend {
  std::unique_ptr<ProgressStore> make() { return std::make_unique<MemoryStore>(); }
};

struct SqliteBackend {
  test::TempFolder folder;
  std::unique_ptr<ProgressStore> make() {
    SqliteOpenResult opened = SqliteStore::open(folder.path() / "progress.db");
    EXPECT_TRUE(opened.store) << opened.problem;
    return std::move(opened.store);
  }
};

// What every backend promises, whether or not it keeps anything on disk.
template <typename Backend>
class ProgressStoreContract : public ::testing::Test {
 protected:
  // Declared before store_ because make() needs it, and destroyed after it, so the SQLite file's
  // folder outlives the open store.
  Backend backend_;
  std::unique_ptr<ProgressStore> store_ = backend_.make();
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(ProgressStoreContract, Backends);

TYPED_TEST(ProgressStoreContract, KeysNeverWrittenReadAsZeroAndAbsent) {
  for (std::string_view key : kGameKeys) {
    EXPECT_EQ(this->store_->getInt(key), 0) << key;
    EXPECT_FALSE(this->store_->hasKey(key)) << key;
  }
  // A stored 0 is present, unlike a missing key that merely reads as 0.
  this->store_->setInt("car2", 0);
  EXPECT_TRUE(this->store_->hasKey("car2"));
  EXPECT_FALSE(this->store_->hasKey("car3"));
}

TYPED_TEST(ProgressStoreContract, KeysAreExactAndValuesCoverTheWholeRange) {
  // The extremes catch a store that narrows or converts: a float, for one, would turn 2147483647
  // into 2147483648.
  constexpr int32_t kValues[] = {std::numeric_limits<int32_t>::min(), -600, -1, 1,
                                 std::numeric_limits<int32_t>::max()};
  ProgressStore& store = *this->store_;
  for (int32_t value : kValues) {
    store.setInt("TotalScore", value);
    EXPECT_EQ(store.getInt("TotalScore"), value);
  }
  // Keys differing only in case or by a prefix are separate keys.
  store.setInt("Level", 3);
  store.setInt("level", 8);
  store.setInt("car", 5);
  EXPECT_EQ(store.getInt("Level"), 3);
  EXPECT_EQ(store.getInt("level"), 8);
  // A lookup by prefix would find "car" here and return 5.
  EXPECT_EQ(store.getInt("car2"), 0);
  EXPECT_FALSE(store.hasKey("LevelX"));
}

TYPED_TEST(ProgressStoreContract, DeleteAllForgetsEveryKeyAndStoreStaysUsable) {
  ProgressStore& store = *this->store_;
  for (std::string_view key : kGameKeys) store.setInt(key, 7);
  store.deleteAll();
  for (std::string_view key : kGameKeys) {
    EXPECT_FALSE(store.hasKey(key)) << key;
    EXPECT_EQ(store.getInt(key), 0) << key;
  }
  // Writing after the clear shows that it removes the values and not the means to store new ones.
  store.setInt("SavedLevel", 4);
  EXPECT_EQ(store.getInt("SavedLevel"), 4);
}

}  // namespace
}  // namespace qv

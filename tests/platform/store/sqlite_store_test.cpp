/*
 * Checks the SQLite store by opening the same file more than once and comparing what each store
 * sees. A second store stands in for a restarted program: it can know only what reached the file.
 * The failure test blocks writes from a separate raw connection, then lifts the block and looks at
 * what the next write brings to disk.
 */
#include "platform/store/sqlite_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/store/temp_folder.h"

namespace qv {
namespace {

using ::testing::HasSubstr;

class SqliteStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqliteStore> open() {
    SqliteOpenResult opened = SqliteStore::open(file_);
    EXPECT_TRUE(opened.store) << opened.problem;
    return std::move(opened.store);
  }

  test::TempFolder folder_;
  // Built from folder_, so it has to stay declared after it.
  const std::filesystem::path file_ = folder_.path() / "progress.db";
};

TEST_F(SqliteStoreTest, WritesAreOnDiskWhenSetIntReturns) {
  auto first = open();
  first->setInt("Level", 9);
  first->setInt("TotalScore", std::numeric_limits<int32_t>::max());
  first->setInt("car2", 1);
  first->setInt("car2", 0);
  first->setInt("Eating", std::numeric_limits<int32_t>::min());
  first->setInt("SavedLevel", -1);

  // Opened while the first is still open: nothing waits for a close or a checkpoint.
  auto second = open();
  EXPECT_EQ(second->getInt("Level"), 9);
  EXPECT_EQ(second->getInt("TotalScore"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(second->getInt("car2"), 0);
  EXPECT_TRUE(second->hasKey("car2"));
  EXPECT_EQ(second->getInt("Eating"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(second->getInt("SavedLevel"), -1);
  EXPECT_FALSE(second->hasKey("car3"));
}

TEST_F(SqliteStoreTest, DeleteAllIsKeptAcrossReopening) {
  // Each temporary store is destroyed at the end of its statement, so the clear runs in a store
  // that did not write the key itself.
  open()->setInt("SavedLevel", 6);
  open()->deleteAll();
  auto reopened = open();
  EXPECT_FALSE(reopened->hasKey("SavedLevel"));
  reopened->setInt("Level", 2);
  EXPECT_EQ(open()->getInt("Level"), 2);
}

// Another connection holding the write lock makes every write of the store fail, as a full or
// read-only disk would.
class WriteLock {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
  // write. Reads by other connections still work.
  explicit WriteLock(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLock() { sqlite3_close(db_); }
  void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(SqliteStoreTest, FailedWritesAreReportedKeptAndSavedByTheNextGoodWrite) {
  auto store = open();
  store->setInt("Level", 1);
  store->setInt("car3", 1);

  WriteLock lock(file_);
  ::testing::internal::CaptureStderr();
  store->setInt("TotalScore", 600);
  // The order matters: TotalScore is set before the clear and SavedLevel after it, so only
  // SavedLevel = 5 should remain in memory, while the file still holds Level = 1 and car3 = 1.
  store->deleteAll();
  store->setInt("SavedLevel", 5);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, HasSubstr("STORE: [" + file_.string() + "] could not save \"TotalScore\""));
  EXPECT_THAT(log, HasSubstr("could not clear the store"));
  EXPECT_THAT(log, HasSubstr("locked"));
  // Play carries on with the values as written.
  EXPECT_EQ(store->getInt("SavedLevel"), 5);
  EXPECT_FALSE(store->hasKey("Level"));
  EXPECT_EQ(open()->getInt("Level"), 1) << "the file holds what was last saved";

  lock.release();
  // This one write must also carry the earlier failed ones. The missing car3 proves that the clear
  // reached the file, and SavedLevel = 5 that the later value did.
  store->setInt("Level", 4);
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("Level"), 4);
  EXPECT_EQ(reopened->getInt("SavedLevel"), 5);
  EXPECT_FALSE(reopened->hasKey("TotalScore"));
  EXPECT_FALSE(reopened->hasKey("car3"));
}

}  // namespace
}  // namespace qv

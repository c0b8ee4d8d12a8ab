#include "platform/store/open_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "platform/store/sqlite_store.h"
#include "platform/store/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

// A store written by the game, then cut off partway through its pages.
void writeTruncatedStore(const fs::path& file) {
  {
    auto store = SqliteStore::open(file).store;
    ASSERT_TRUE(store);
    for (int i = 0; i < 400; ++i) store->setInt("progress key number " + std::to_string(i), i);
  }
  fs::resize_file(file, fs::file_size(file) / 2 + 100);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* cause;  // part of the warning that says what is wrong
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& f) { test::writeBytes(f, std::string(3000, '\x5a') + "not a database"); },
     "not a database"},
    {"OtherTables",
     [](const fs::path& f) { runSql(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "no table kv, only scores"},
    {"KvWithOtherColumns",
     [](const fs::path& f) { runSql(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)"); },
     "table kv"},
    {"KvWithRowIds",
     [](const fs::path& f) {
       runSql(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
     },
     "row ids"},
    {"ValueBeyond32Bits",
     [](const fs::path& f) {
       runSql(f,
              "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
              "INSERT INTO kv VALUES('TotalScore', 1099511627776)");
     },
     "\"TotalScore\" holds \"1099511627776\""},
    {"Truncated", writeTruncatedStore, "malformed"},
};

class DamagedStoreFile : public ::testing::TestWithParam<DamageCase> {
 protected:
  // Damages the file, opens the store over it, and checks what came of it.
  void openOverDamage(int expectedCopy, const std::string& expectedOriginal) {
    const fs::path aside = file_.string() + ".damaged-" + std::to_string(expectedCopy);
    StoreOpenResult opened = openProgressStore(folder_.path());
    ASSERT_TRUE(opened.store);
    EXPECT_THAT(opened.warning, HasSubstr("STORE: [" + file_.string() + "]"));
    EXPECT_THAT(opened.warning, HasSubstr(GetParam().cause));
    EXPECT_THAT(opened.warning, HasSubstr(aside.string()));
    EXPECT_EQ(test::readBytes(aside), expectedOriginal) << "kept aside byte for byte";

    EXPECT_FALSE(opened.store->hasKey("TotalScore"));
    opened.store->setInt("TotalScore", 600);
    opened.store.reset();
    StoreOpenResult again = openProgressStore(folder_.path());
    EXPECT_THAT(again.warning, IsEmpty());
    EXPECT_EQ(again.store->getInt("TotalScore"), 600) << "the new store is a working file";
  }

  std::string damage() {
    fs::remove(file_);
    GetParam().make(file_);
    return test::readBytes(file_);
  }

  test::TempFolder folder_;
  const fs::path file_ = folder_.path() / kStoreFileName;
};

TEST_P(DamagedStoreFile, IsSetAsideAndReplacedByAnEmptyStore) {
  const std::string first = damage();
  ASSERT_FALSE(first.empty());
  openOverDamage(1, first);

  const std::string second = damage();
  openOverDamage(2, second);
  EXPECT_EQ(test::readBytes(file_.string() + ".damaged-1"), first);
  EXPECT_FALSE(fs::exists(file_.string() + ".damaged-3"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A rejected file whose latest commits are still in its WAL: the WAL must go aside with it, not
// be folded into it nor left behind for the new store to pick up.
TEST(OpenProgressStore, RejectedFileKeepsItsWal) {
  test::TempFolder folder;
  const fs::path file = folder.path() / kStoreFileName;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL;"
                         "CREATE TABLE kv(key TEXT PRIMARY KEY, value REAL) WITHOUT ROWID;"
                         "INSERT INTO kv VALUES('TotalScore', 1.5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string wal = test::readBytes(file.string() + "-wal");
  const std::string main = test::readBytes(file);
  ASSERT_FALSE(wal.empty());

  StoreOpenResult opened = openProgressStore(folder.path());
  EXPECT_THAT(opened.warning, HasSubstr("table kv"));
  EXPECT_EQ(test::readBytes(file.string() + ".damaged-1"), main);
  EXPECT_EQ(test::readBytes(file.string() + ".damaged-1-wal"), wal);
  EXPECT_FALSE(opened.store->hasKey("TotalScore"));
}

// SQLite cannot open a folder; it is set aside like any other file that is not a store.
TEST(OpenProgressStore, UnopenableFileIsSetAside) {
  test::TempFolder folder;
  const fs::path file = folder.path() / kStoreFileName;
  fs::create_directory(file);
  test::writeBytes(file / "inside", "kept");

  StoreOpenResult opened = openProgressStore(folder.path());
  EXPECT_THAT(opened.warning, HasSubstr("opening it"));
  EXPECT_EQ(test::readBytes(file.string() + ".damaged-1/inside"), "kept");
  opened.store->setInt("Level", 1);
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(OpenProgressStore, CreatesMissingFoldersWithoutWarning) {
  test::TempFolder folder;
  const fs::path dataDir = folder.path() / "share" / "quorvane";
  StoreOpenResult opened = openProgressStore(dataDir);
  EXPECT_THAT(opened.warning, IsEmpty());
  opened.store->setInt("Level", 3);
  EXPECT_TRUE(fs::is_regular_file(dataDir / kStoreFileName));
}

TEST(OpenProgressStore, PlaysFromMemoryWhenTheFolderCannotBeWritten) {
  test::TempFolder folder;
  const fs::path blocker = folder.path() / "not-a-folder";
  test::writeBytes(blocker, "a file where the data folder should be");
  StoreOpenResult opened = openProgressStore(blocker / "quorvane");
  ASSERT_TRUE(opened.store);
  EXPECT_THAT(opened.warning, HasSubstr((blocker / "quorvane").string()));
  EXPECT_THAT(opened.warning, HasSubstr("memory"));
  opened.store->setInt("Level", 2);
  EXPECT_EQ(opened.store->getInt("Level"), 2);
  EXPECT_EQ(test::readBytes(blocker), "a file where the data folder should be");
}

// Opens the store in the folder as a user who may read but not write there: as root (CI), a
// child that has become "nobody"; otherwise with the folder made read-only. The child reports
// the warning and the two values on standard error and exits 0 when it could run.
void openAsReader(const fs::path& folder) {
  if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
  StoreOpenResult opened = openProgressStore(folder);
  std::fprintf(stderr, "%s [TotalScore=%d SavedLevel=%d]\n", opened.warning.c_str(),
               opened.store->getInt("TotalScore"), opened.store->getInt("SavedLevel"));
  opened.store->setInt("TotalScore", 0);  // play writes; nothing reaches the file
  _exit(0);
}

TEST(OpenProgressStoreDeathTest, AStoreInAFolderThatCannotBeWrittenKeepsItsValuesForPlay) {
  test::TempFolder folder;
  const fs::path file = folder.path() / kStoreFileName;
  {
    StoreOpenResult opened = openProgressStore(folder.path());
    opened.store->setInt("TotalScore", 1234);
    opened.store->setInt("SavedLevel", 4);
  }
  const std::string before = test::readBytes(file);
  const fs::perms readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(folder.path(), geteuid() == 0 ? readable : readable & ~fs::perms::owner_write);
  EXPECT_EXIT(openAsReader(folder.path()), ::testing::ExitedWithCode(0),
              "STORE: .*progress.db\\] cannot be written.*nothing will be saved "
              "\\[TotalScore=1234 SavedLevel=4\\]");
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(test::readBytes(file), before);
}

// A database whose header forbids writing (a newer format's) is read and played, never written.
TEST(OpenProgressStore, AFileThatForbidsWritingIsPlayedFromMemory) {
  test::TempFolder folder;
  const fs::path file = folder.path() / kStoreFileName;
  openProgressStore(folder.path()).store->setInt("TotalScore", 900);
  std::string bytes = test::readBytes(file);
  bytes[18] = 3;  // the write version: above 2, SQLite opens the file read-only
  test::writeBytes(file, bytes);
  StoreOpenResult opened = openProgressStore(folder.path());
  EXPECT_THAT(opened.warning, HasSubstr("cannot be written (the file is read-only)"));
  EXPECT_EQ(opened.store->getInt("TotalScore"), 900);
  opened.store->setInt("TotalScore", 1);
  EXPECT_EQ(test::readBytes(file), bytes);
}

// A file too short to be an SQLite database is no store either; SQLite would take it for an
// empty one and overwrite it.
TEST(OpenProgressStore, AFileTooShortForADatabaseIsSetAside) {
  for (const std::string bytes : {std::string("x"), std::string(99, '\0'), std::string("SQLite")}) {
    test::TempFolder folder;
    const fs::path file = folder.path() / kStoreFileName;
    test::writeBytes(file, bytes);
    StoreOpenResult opened = openProgressStore(folder.path());
    EXPECT_THAT(opened.warning,
                HasSubstr("STORE: [" + file.string() + "] is not a progress store"));
    EXPECT_EQ(test::readBytes(file.string() + ".damaged-1"), bytes);
    opened.store->setInt("Level", 1);
    EXPECT_EQ(openProgressStore(folder.path()).store->getInt("Level"), 1);
  }
}

}  // namespace
}  // namespace qv

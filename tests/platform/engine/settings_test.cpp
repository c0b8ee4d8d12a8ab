/*
 * Tests how loadSettings lays a user's override file over the shipped settings and how it refuses
 * a bad one. The fixture finds the shipped file through an environment variable and gives each
 * test a temporary folder for the override. Tests write that file, load, and look at either the
 * merged settings or the error text, which starts with the path at fault. The last two tests
 * replace the file with a FIFO and a folder, and use a folder name that is too long.
 */
#include "platform/core/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("QV_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "run through ctest, which sets QV_SOURCE_DIR";
    shipped_ = fs::path(root) / "assets" / "settings.json";
    std::string pattern = (fs::temp_directory_path() / "qv-settings-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so it needs the string's own
    // buffer, and pattern holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    user_ = dir_ / "settings.json";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // load runs. Each call replaces the previous override entirely.
  void writeUser(const std::string& text) { std::ofstream(user_) << text; }
  std::optional<Settings> load() { return loadSettings(shipped_, user_, error_); }

  fs::path shipped_, dir_, user_;
  std::string error_;
};

TEST_F(SettingsFiles, AnOverrideReplacesTheShippedKeysItGives) {
  const auto shipped = load();
  ASSERT_TRUE(shipped) << "no override is fine";
  EXPECT_EQ(shipped->interstitialFirstAfterLevels, 1);
  EXPECT_EQ(shipped->interstitialMinIntervalSeconds, 120.0);
  EXPECT_FALSE(shipped->userSetsInterstitialCap);
  writeUser(R"({"packageId": "com.example.other"})");
  const auto s = load();
  ASSERT_TRUE(s) << error_;
  EXPECT_EQ(s->packageId, "com.example.other");
  EXPECT_FALSE(s->userSetsInterstitialCap);
  // Zero is a valid interval and must not be taken for a missing key: it replaces the shipped 120
  // and sets the flag that the user chose the cap.
  writeUser(R"({"interstitialMinIntervalSeconds": 0})");
  const auto capped = load();
  ASSERT_TRUE(capped) << error_;
  EXPECT_EQ(capped->interstitialMinIntervalSeconds, 0.0);
  EXPECT_EQ(capped->interstitialFirstAfterLevels, 1);
  EXPECT_TRUE(capped->userSetsInterstitialCap);
}

TEST_F(SettingsFiles, ABadOverrideIsRefusedWithWhereAndWhat) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Paths follow JSON Pointer, where a slash inside a key is written ~1, so "a/b" becomes /a~1b.
  // Columns count from 1: the cut-off text in the second row has 14 characters, and the error is
  // at column 15, just past them. Rows with a raw NUL give an explicit length, since a plain
  // literal would end there.
  const Case cases[] = {
      {R"({"packageId": 1e400})", "/packageId: number out of range"},
      {R"({"packageId": )", "/: malformed JSON at line 1, column 15"},
      {R"(["packageId"])", "/: expected an object"},
      {R"({"a/b": "x"})", "/a~1b: unknown key"},
      {R"({"facebookPage": "ftp://x"})", "/facebookPage: expected an http(s) link"},
      // Member names reach the terminal escaped, whole past a NUL, and cut when long.
      {R"({"foo\u0000bar": 42})", "/foo\\x00bar: unknown key"},
      {R"({"\u001b[2Jx": "y"})", "/\\x1b[2Jx: unknown key"},
      {R"({"packageId": "\u001b]0;x"})", "/packageId: expected a package id"},
      {"{\"" + std::string(5000, 'k') + "\": 2}",
       "/" + std::string(64, 'k') + "... (5000 bytes): unknown key"},
      // The parser alone would stop at a NUL and take what came before it.
      {std::string("{}\0garbage", 10), "/: malformed JSON at line 1, column 3: a NUL byte"},
      {std::string("{\"packageId\":\n \"com.a\0b\"}", 25),
       "/: malformed JSON at line 2, column 8: a NUL byte"},
      {R"({"interstitialFirstAfterLevels": -1})",
       "/interstitialFirstAfterLevels: expected a whole number of levels, 0 or more"},
      {R"({"interstitialFirstAfterLevels": 1.5})",
       "/interstitialFirstAfterLevels: expected a whole number of levels, 0 or more"},
      {R"({"interstitialMinIntervalSeconds": "120"})",
       "/interstitialMinIntervalSeconds: expected a number of seconds, 0 or more"},
  };
  for (const Case& c : cases) {
    writeUser(c.text);
    EXPECT_FALSE(load()) << c.text;
    // Only the start of the error is compared, which leaves the parser's own wording after the
    // position open.
    EXPECT_EQ(error_.rfind(user_.string() + ": " + c.message, 0), 0u) << error_;
  }
}

// A FIFO of that name would block an open for reading until a writer comes; a folder cannot be
// read. Both are refused at once.
TEST_F(SettingsFiles, AnOverrideThatIsNoRegularFileIsRefusedWithoutBlocking) {
  ASSERT_EQ(mkfifo(user_.c_str(), 0600), 0);
  // Loads on a second thread, so that a blocked open shows up as a timeout here and does not hang
  // the test run.
  auto loading = std::async(std::launch::async, [this] { return load(); });
  if (loading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    const int writer = open(user_.c_str(), O_WRONLY);  // lets the blocked read go on
    close(writer);
    // The thread uses this fixture, so it has to finish before the test returns and the fixture is
    // destroyed.
    loading.wait();
    FAIL() << "reading the settings blocked on a FIFO";
  }
  EXPECT_FALSE(loading.get());
  EXPECT_EQ(error_, user_.string() + ": /: not a regular file");

  fs::remove(user_);
  fs::create_directory(user_);
  EXPECT_FALSE(load());
  EXPECT_EQ(error_, user_.string() + ": /: not a regular file");
}

TEST_F(SettingsFiles, ADataFolderThatCannotHoldTheFileIsNamedAsTheFolder) {
  // Common file systems allow 255 bytes in a name, so 300 makes the system refuse the path itself.
  // The message must then name the folder, not the settings file inside it, and must not treat the
  // override as merely absent.
  const fs::path tooLong = dir_ / std::string(300, 'd');
  EXPECT_FALSE(loadSettings(shipped_, tooLong / "settings.json", error_));
  EXPECT_EQ(error_, tooLong.string() + ": the data folder cannot be used (File name too long)");
}

}  // namespace
}  // namespace qv::test

/*
 * Writes small position-coded images with writePng into a fresh folder per test, then reads the
 * files back to check the pixels, the header and what else is left in the folder. Successful
 * writes must give top-row-first images whatever the source order, and replace an older file.
 * Refused writes must return false, print nothing and leave every existing entry as it was. The
 * last checks cover notReplaceable, which gives a reason for a FIFO or a device and nullopt for a
 * regular file or an unused name.
 */
#include "platform/capture/png_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/capture/png_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::positionPixels;
using test::readFile;
using test::readPngHeader;
using test::writeFile;

// The process id and test name in the folder's name keep tests that run at the same time apart.
class PngWriter : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("qv_capture_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A folder without write permission would keep its contents from being deleted, so access is
    // restored before remove_all.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
    }
    fs::remove_all(dir_);
  }

  // Counts direct entries only: a subfolder or symlink is one, and its contents are not counted.
  std::size_t filesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  }

  fs::path dir_;
};

TEST_F(PngWriter, WritesAPngThatReadsBackTopRowFirst) {
  for (bool bottomUp : {false, true}) {
    const fs::path path = dir_ / "Camerascreenshot.png";
    // With height 3 and bottomUp set, the first source row holds y = 2, yet the decoded image must
    // start with y = 0. The second pass overwrites the first pass's file, so the folder still
    // holds one entry.
    const std::vector<std::uint8_t> source = positionPixels(7, 3, bottomUp);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(writePng(path, 7, 3, source.data(), bottomUp));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const test::PngHeader header = readPngHeader(readFile(path));
    EXPECT_TRUE(header.signature);
    EXPECT_EQ(header.width, 7u);
    EXPECT_EQ(header.height, 3u);
    EXPECT_EQ(test::decodePng(readFile(path)), positionPixels(7, 3, false))
        << "bottomUp " << bottomUp;
    EXPECT_EQ(filesIn(dir_), 1u) << "no temporary file is left behind";
  }
  // The row order is ours to set on every call; a flipped write leaves none behind.
  const std::vector<std::uint8_t> topDown = positionPixels(2, 2, false);
  ASSERT_TRUE(writePng(dir_ / "after.png", 2, 2, topDown.data(), false));
  EXPECT_EQ(test::decodePng(readFile(dir_ / "after.png")), topDown);
}

TEST_F(PngWriter, ReplacesAnExistingFileOfAnotherSize) {
  const fs::path path = dir_ / "shot.png";
  writeFile(path, "an older screenshot");
  const std::vector<std::uint8_t> small = positionPixels(4, 4, false);
  const std::vector<std::uint8_t> large = positionPixels(9, 5, false);
  ASSERT_TRUE(writePng(path, 4, 4, small.data(), false));
  EXPECT_EQ(readPngHeader(readFile(path)).width, 4u);
  ASSERT_TRUE(writePng(path, 9, 5, large.data(), false));
  const test::PngHeader header = readPngHeader(readFile(path));
  EXPECT_EQ(header.width, 9u);
  EXPECT_EQ(header.height, 5u);
  EXPECT_EQ(filesIn(dir_), 1u);
}

TEST_F(PngWriter, AFailedWriteReturnsFalseAndKeepsTheOldFile) {
  const std::vector<std::uint8_t> pixels = positionPixels(4, 4, false);
  const std::string old = "the previous screenshot";
  writeFile(dir_ / "kept.png", old);
  writeFile(dir_ / "a-file", "not a folder");
  fs::create_directories(dir_ / "taken.png");
  fs::create_directories(dir_ / "locked");
  writeFile(dir_ / "locked" / "kept.png", old);

  struct Case {
    const char* what;
    fs::path path;
    const std::uint8_t* rgba;
    int width;
    int height;
  };
  // The path dir_ / "" ends in a separator and so has an empty file name.
  std::vector<Case> cases = {
      {"missing folder", dir_ / "no-such-folder" / "kept.png", pixels.data(), 4, 4},
      {"folder is a file", dir_ / "a-file" / "kept.png", pixels.data(), 4, 4},
      {"target is a folder", dir_ / "taken.png", pixels.data(), 4, 4},
      {"no pixels", dir_ / "kept.png", nullptr, 4, 4},
      {"zero width", dir_ / "kept.png", pixels.data(), 0, 4},
      {"negative height", dir_ / "kept.png", pixels.data(), 4, -1},
      {"no file name", dir_ / "", pixels.data(), 4, 4},
  };
  // Permissions do not stop root, so the read-only folder only counts for other users.
  if (::geteuid() != 0) {
    cases.push_back({"read-only folder", dir_ / "locked" / "kept.png", pixels.data(), 4, 4});
    // This must follow the write of locked/kept.png above. Read and execute still let the test
    // read that file later, but nothing can be created beside it.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  }
  // Written beside and renamed over, a PNG would replace these rather than write into them.
  ASSERT_EQ(::mkfifo((dir_ / "fifo.png").c_str(), 0600), 0);
  // If writePng followed this link, kept.png would change and the comparison after the loop would
  // fail; following the dangling one would create nowhere.png.
  fs::create_symlink(dir_ / "kept.png", dir_ / "link.png");
  fs::create_symlink(dir_ / "nowhere.png", dir_ / "dangling.png");
  cases.push_back({"FIFO", dir_ / "fifo.png", pixels.data(), 4, 4});
  cases.push_back({"symlink", dir_ / "link.png", pixels.data(), 4, 4});
  cases.push_back({"dangling symlink", dir_ / "dangling.png", pixels.data(), 4, 4});
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writePng(c.path, c.width, c.height, c.rgba, false)) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
  }
  EXPECT_EQ(readFile(dir_ / "kept.png"), old);
  EXPECT_EQ(readFile(dir_ / "locked" / "kept.png"), old);
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.png"));
  EXPECT_TRUE(fs::is_empty(dir_ / "taken.png"));
  // The seven are kept.png, a-file, taken.png, locked, fifo.png, link.png and dangling.png.
  EXPECT_EQ(filesIn(dir_), 7u) << "no temporary file is left behind";
  // symlink_status looks at the entry itself and, unlike opening the FIFO, cannot block waiting
  // for another process.
  EXPECT_EQ(fs::symlink_status(dir_ / "fifo.png").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.png"));
  EXPECT_FALSE(fs::exists(dir_ / "nowhere.png"));
  EXPECT_EQ(notReplaceable(dir_ / "fifo.png"), "a FIFO, left as it is");
  EXPECT_EQ(notReplaceable("/dev/null"), "a device, left as it is");
  EXPECT_EQ(notReplaceable(dir_ / "kept.png"), std::nullopt);
  EXPECT_EQ(notReplaceable(dir_ / "new.png"), std::nullopt);
}

}  // namespace
}  // namespace qv

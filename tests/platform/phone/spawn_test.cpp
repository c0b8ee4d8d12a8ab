/*
 * Starts real child processes to check how links and programs are launched. The fixture puts its
 * own xdg-open script first on PATH; the script records its arguments in a file, and the test
 * polls for that file because the launch does not wait for the child. The remaining tests call
 * spawnDetached directly for reaping and for failed starts.
 */
#include "platform/phone/spawn.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/phone/desktop_phone.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Polls up to 500 times with 10 ms sleeps, so it gives up after about 5 seconds.
bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A stand-in xdg-open on PATH that writes down the arguments it was given, so the real
// posix_spawnp path is exercised without opening anything.
class FakeXdgOpen : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    dir_ = fs::temp_directory_path() / ("qv_phone_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const fs::path script = dir_ / "xdg-open";
    // The script writes to a .tmp file and then renames it, so once xdg-open.args exists its
    // content is complete. The first line is the argument count, then one line per argument.
    std::ofstream(script) << "#!/bin/sh\n"
                             "{ printf '%s\\n' \"$#\"; printf '%s\\n' \"$@\"; } > \"$0.tmp\"\n"
                             "mv \"$0.tmp\" \"$0.args\"\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    oldPath_ = path != nullptr ? path : "";
    ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }

  std::string argsSeen() const {
    const fs::path args = dir_ / "xdg-open.args";
    if (!waitFor([&] { return fs::exists(args); })) return "<xdg-open never ran>";
    std::stringstream text;
    text << std::ifstream(args).rdbuf();
    return text.str();
  }

  fs::path dir_;
  std::string oldPath_;
};

TEST_F(FakeXdgOpen, LinkReachesXdgOpenAsOneArgumentWithoutAShell) {
  const fs::path marker = dir_ / "pwned";
  const std::string url = "https://x/$(touch$IFS" + marker.string() + ")";
  DesktopPhone phone;
  phone.openUrl(url);
  // A count of 1 shows that the link was not split into words.
  EXPECT_EQ(argsSeen(), "1\n" + url + "\n");
  // Checked after argsSeen has waited for the script: a shell would have run the touch while
  // building the arguments, so the marker would exist by now.
  EXPECT_FALSE(fs::exists(marker));
}

TEST(Spawn, ChildIsReapedWithoutBeingWaitedFor) {
  const int pid = spawnDetached({"true"});
  ASSERT_GT(pid, 0);
  // A zombie keeps its /proc entry until it is reaped.
  EXPECT_TRUE(waitFor([&] { return !fs::exists("/proc/" + std::to_string(pid)); }));
}

TEST(Spawn, MissingProgramIsReportedNotThrown) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(spawnDetached({"qv-no-such-program"}), -1);
  // An empty argument list has no program to start and gives the same -1 as an unknown one.
  EXPECT_EQ(spawnDetached({}), -1);
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find("PHONE: could not start qv-no-such-program"),
      std::string::npos);
}

}  // namespace
}  // namespace qv

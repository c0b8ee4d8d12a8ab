#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>

#include "platform/store/open_store.h"
#include "platform/store/temp_folder.h"

namespace qv {
namespace {

constexpr const char* kCounterKey = "TotalScore";

bool sendInt(int fd, int32_t value) {
  return write(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

// The child: announces the value it found, then raises it by one per write and acknowledges each
// write once setInt has returned, until it is killed.
[[noreturn]] void countUntilKilled(const std::filesystem::path& dataDir, int ackFd) {
  StoreOpenResult opened = openProgressStore(dataDir);
  if (!opened.warning.empty()) _exit(3);
  int32_t value = opened.store->getInt(kCounterKey);
  if (!sendInt(ackFd, value)) _exit(4);
  for (;;) {
    opened.store->setInt(kCounterKey, ++value);
    if (!sendInt(ackFd, value)) _exit(4);
  }
}

// A process killed at any moment loses nothing it was told is saved: the file holds the last
// acknowledged value, or one more when the kill fell between the commit and its acknowledgement.
TEST(StoreDurability, AcknowledgedWritesSurviveSigkill) {
  test::TempFolder folder;
  constexpr int kRounds = 40;
  std::mt19937 random(20261223);
  std::uniform_int_distribution<useconds_t> killAfter_us(0, 20000);
  int32_t stored = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ack[0]);
      countUntilKilled(folder.path(), ack[1]);
    }
    close(ack[1]);

    int32_t found = 0;
    ASSERT_EQ(read(ack[0], &found, sizeof found), static_cast<ssize_t>(sizeof found))
        << "the child could not open the store";
    EXPECT_EQ(found, stored) << "the child starts from what the last round left";
    usleep(killAfter_us(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended " << status;

    int32_t lastAck = found;
    for (int32_t value = 0; read(ack[0], &value, sizeof value) == sizeof value;) lastAck = value;
    close(ack[0]);

    StoreOpenResult reopened = openProgressStore(folder.path());
    EXPECT_EQ(reopened.warning, "") << "the file passes its integrity check";
    stored = reopened.store->getInt(kCounterKey);
    EXPECT_TRUE(stored == lastAck || stored == lastAck + 1)
        << "stored " << stored << ", last acknowledged " << lastAck;
  }
  EXPECT_GT(stored, kRounds) << "the children got to write";
}

}  // namespace
}  // namespace qv

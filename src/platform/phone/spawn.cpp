/*
 * Launches a program through posix_spawnp and hands its pid to a detached thread that blocks in
 * waitpid, so the caller does not wait for the child.
 */
#include "platform/phone/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace qv {
namespace {

void reapWhenDone(pid_t pid) {
  std::thread([pid] {
    // A signal can interrupt waitpid before the child ends; only that error repeats the wait.
    while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

int spawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawnp finds the end of the arguments by this null. The pointers borrow argv's strings,
  // which outlive the call.
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    logWarning("PHONE", "could not start " + argv[0] + " (" + std::strerror(error) + ")");
    return -1;
  }
  reapWhenDone(pid);
  return pid;
}

}  // namespace qv

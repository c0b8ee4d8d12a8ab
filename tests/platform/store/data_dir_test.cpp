/*
 * Checks how the default data folder follows from XDG_DATA_HOME and HOME. Each case sets or clears
 * both variables through scoped overrides, works out the expected path and compares it with
 * defaultDataDir(). The environment belongs to the whole process, so the overrides must stay alive
 * until the comparison is done and then put the old values back for later tests.
 */
#include "platform/store/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace qv {
namespace {

// Sets or clears an environment variable for one scope, then puts it back.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The old value is copied before anything is changed, because setenv or unsetenv may
    // invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvOverride() {
    // An empty optional means the variable was not set at all, which differs from being set to an
    // empty string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly undoing a later override.
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct DataDirCase {
  const char* name;
  const char* xdgDataHome;  // nullptr: unset
  const char* home;
  const char* expected;  // nullptr: the temporary directory's folder
};

// GoogleTest finds this by overload and prints the case's name in failure messages instead of its
// raw bytes.
void PrintTo(const DataDirCase& c, std::ostream* os) {
  *os << c.name;
}

const DataDirCase kDataDirCases[] = {
    {"XdgWins", "/data/xdg", "/home/player", "/data/xdg/quorvane"},
    {"RelativeXdgIsIgnored", "relative/xdg", "/home/player", "/home/player/.local/share/quorvane"},
    {"EmptyXdgIsIgnored", "", "/home/player", "/home/player/.local/share/quorvane"},
    {"NoXdgUsesHome", nullptr, "/home/player", "/home/player/.local/share/quorvane"},
    {"NeitherUsesTemp", nullptr, nullptr, nullptr},
    {"RelativeHomeUsesTemp", nullptr, "player", nullptr},
};

class DefaultDataDir : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DefaultDataDir, FollowsTheEnvironment) {
  const DataDirCase& c = GetParam();
  EnvOverride xdg("XDG_DATA_HOME", c.xdgDataHome);
  EnvOverride home("HOME", c.home);
  const std::filesystem::path expected = c.expected
                                             ? std::filesystem::path(c.expected)
                                             : std::filesystem::temp_directory_path() / "quorvane";
  EXPECT_EQ(defaultDataDir(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultDataDir, ::testing::ValuesIn(kDataDirCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace qv

/*
 * Checks that sdkKeyProblem accepts an 86-character key of the allowed characters and explains
 * what is wrong with others without repeating the key.
 */
#include "platform/ads/sdk_key.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

struct KeyCase {
  const char* what;
  std::string key;
  const char* expected;  // nullptr: accepted
};

TEST(SdkKey, AcceptsTheRightShapeAndExplainsEveryOtherWithoutQuotingIt) {
  // 40 + 20 + 12 + 14 gives the 86 characters, with every kind of allowed character present.
  // Positions in the messages count from one: replacing index 9 with a space is reported as
  // character 10.
  const std::string good =
      std::string(40, 'a') + std::string(20, 'Z') + "0123456789-_" + std::string(14, 'q');
  const KeyCase cases[] = {
      {"letters, digits, dash, underscore", good, nullptr},
      {"empty", "", "ads: the SDK key is missing"},
      {"one short", good.substr(1),
       "ads: the SDK key is malformed: it has 85 characters, 86 expected"},
      {"one long", good + "x", "ads: the SDK key is malformed: it has 87 characters, 86 expected"},
      {"space inside", good.substr(0, 9) + " " + good.substr(10),
       "ads: the SDK key is malformed: character 10 is not a letter, a digit, '-' or '_'"},
      {"non-ASCII last", good.substr(0, 85) + "\xE9",
       "ads: the SDK key is malformed: character 86 is not a letter, a digit, '-' or '_'"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto problem = sdkKeyProblem(c.key);
    if (c.expected == nullptr) {
      EXPECT_FALSE(problem.has_value()) << *problem;
      continue;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(*problem, c.expected);
    // The first eight characters stand for the key here; a shorter text could turn up in the
    // message by chance.
    if (c.key.size() > 8) {
      EXPECT_EQ(problem->find(c.key.substr(0, 8)), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qv

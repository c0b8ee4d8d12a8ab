/*
 * Tests an SDK key for presence, then length, then characters, and words the first problem it
 * meets.
 */
#include "platform/ads/sdk_key.h"

namespace qv {

namespace {

bool isKeyCharacter(char c) {
  // Explicit ranges keep the test independent of the locale, unlike std::isalnum.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

std::optional<std::string> sdkKeyProblem(std::string_view key) {
  if (key.empty()) return "ads: the SDK key is missing";
  if (key.size() != kSdkKeyLength) {
    return "ads: the SDK key is malformed: it has " + std::to_string(key.size()) + " characters, " +
           std::to_string(kSdkKeyLength) + " expected";
  }
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (!isKeyCharacter(key[i])) {
      // Positions count from 1, so index 0 is reported as character 1.
      return "ads: the SDK key is malformed: character " + std::to_string(i + 1) +
             " is not a letter, a digit, '-' or '_'";
    }
  }
  return std::nullopt;
}

}  // namespace qv

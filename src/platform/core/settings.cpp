/*
 * Loads settings from a shipped JSON file and then from an optional user file applied over the
 * same Settings value, so a key in the second replaces the first one's. Two tables, one for text
 * and one for numbers, drive the work: each row ties a key to its check, its destination and the
 * wording used when a value is refused. The shipped file must give every key, while the override
 * may give a few. Any failure discards the whole result.
 */
#include "platform/core/settings.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"

namespace qv {
namespace {

using nlohmann::json;

// One text setting. The member pointer lets a single loop fill any string field, and the expected
// text completes the refusal message without quoting the value.
struct Key {
  const char* name;
  std::string Settings::*member;
  bool (*valid)(const std::string&);
  const char* expected;
};

// Exactly 16 characters, lower case only: a unit written with A to F is refused, not converted.
bool adUnit(const std::string& s) {
  if (s.size() != 16) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool sdkKey(const std::string& s) {
  if (s.size() != 86) return false;
  for (char c : s) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  }
  return true;
}

bool packageId(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
  }
  return true;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test. It is
// case-sensitive.
bool webLink(const std::string& s) {
  return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
}
bool storeLink(const std::string& s) {
  return webLink(s) || s.rfind("market://", 0) == 0;
}

// Keep the array size equal to the number of rows. Extra rows do not compile, but missing ones
// would leave entries with a null name, which the key comparison cannot take.
const std::array<Key, 13> kKeys = {{
    {"adSdkKey", &Settings::adSdkKey, sdkKey, "86 letters, digits, '-' or '_'"},
    {"interstitialUnit1", &Settings::interstitialUnit1, adUnit, "16 lower-case hex digits"},
    {"interstitialUnit2", &Settings::interstitialUnit2, adUnit, "16 lower-case hex digits"},
    {"bannerUnit1", &Settings::bannerUnit1, adUnit, "16 lower-case hex digits"},
    {"bannerUnit2", &Settings::bannerUnit2, adUnit, "16 lower-case hex digits"},
    {"rewardedUnit", &Settings::rewardedUnit, adUnit, "16 lower-case hex digits"},
    {"mrecUnit", &Settings::mrecUnit, adUnit, "16 lower-case hex digits"},
    {"packageId", &Settings::packageId, packageId, "a package id such as com.example.game"},
    {"storeWebPage", &Settings::storeWebPage, webLink, "an http(s) link"},
    {"developerPage", &Settings::developerPage, storeLink, "an http(s) or market link"},
    {"facebookPage", &Settings::facebookPage, webLink, "an http(s) link"},
    {"youtubePage", &Settings::youtubePage, webLink, "an http(s) link"},
    {"twitterPage", &Settings::twitterPage, webLink, "an http(s) link"},
}};

// The numeric keys: whole or fractional counts of zero or more, up to `most`.
struct NumberKey {
  const char* name;
  bool whole;
  double most;
  // A function instead of a member pointer, since the numeric fields differ in type.
  void (*set)(Settings&, double);
  const char* expected;
};

// The upper limit of the level count keeps the cast to int32 in range: 2147483647 is accepted and
// 2147483648 refused.
const std::array<NumberKey, 2> kNumberKeys = {{
    {"interstitialFirstAfterLevels", true, std::numeric_limits<std::int32_t>::max(),
     [](Settings& s, double v) { s.interstitialFirstAfterLevels = static_cast<std::int32_t>(v); },
     "a whole number of levels, 0 or more"},
    {"interstitialMinIntervalSeconds", false, 1e9,
     [](Settings& s, double v) { s.interstitialMinIntervalSeconds = v; },
     "a number of seconds, 0 or more"},
}};

bool validNumber(const NumberKey& key, const json& value) {
  if (!value.is_number()) return false;
  const double v = value.get<double>();
  if (!std::isfinite(v) || v < 0.0 || v > key.most) return false;
  // A whole count must also be written as an integer, so 3 passes and 3.0 does not. For seconds,
  // 2.5 is fine.
  return !key.whole || (value.is_number_integer() && v == std::floor(v));
}

// Applies the file's keys; `complete` files must give every key.
void apply(const json& j, bool complete, Settings& s) {
  expectObject(j, "");
  for (const auto& [name, value] : j.items()) {
    const NumberKey* number = nullptr;
    for (const NumberKey& k : kNumberKeys) {
      if (name == k.name) number = &k;
    }
    if (number) {
      if (!validNumber(*number, value)) {
        refuseAt(jsonChild("", name), std::string("expected ") + number->expected);
      }
      number->set(s, value.get<double>());
      // Set as soon as the override names either numeric key, even if its value equals the shipped
      // one.
      if (!complete) s.userSetsInterstitialCap = true;
      continue;
    }
    const Key* key = nullptr;
    for (const Key& k : kKeys) {
      if (name == k.name) key = &k;
    }
    const std::string at = jsonChild("", name);
    if (!key) refuseUnknownKey(at);
    // The key's value is never echoed: settings may hold secrets.
    if (!value.is_string() || !key->valid(value.get<std::string>())) {
      refuseAt(at, std::string("expected ") + key->expected);
    }
    s.*(key->member) = value.get<std::string>();
  }
  if (complete) {
    // Runs after the loop, so an unknown key or a bad value is reported before a missing key.
    for (const Key& k : kKeys) requiredKey(j, "", k.name);
    for (const NumberKey& k : kNumberKeys) requiredKey(j, "", k.name);
  }
}

// Values are written to the settings as they are accepted, so after a false return some may
// already have changed and the caller must drop them.
bool read(const std::filesystem::path& file, bool complete, Settings& s, std::string& error) {
  const auto text = readContentFile(file, file.string(), error);
  return text && readJsonContent(*text, file.string(), error,
                                 [&](const json& j) { apply(j, complete, s); });
}

}  // namespace

std::optional<Settings> loadSettings(const std::filesystem::path& shipped,
                                     const std::filesystem::path& userOverride,
                                     std::string& error) {
  Settings s;
  if (!read(shipped, true, s, error)) return std::nullopt;
  std::error_code ec;
  // Anything of that name is meant as an override, so a FIFO or a folder there is refused.
  const auto type = std::filesystem::symlink_status(userOverride, ec).type();
  // A missing override is normal, yet it can set the error code as well, so the file type is
  // checked alongside it.
  if (ec && type != std::filesystem::file_type::not_found) {
    // Not a file of the wrong kind but a folder that cannot hold one (a name too long, a path
    // through a file, no permission to look).
    error = userOverride.parent_path().string() + ": the data folder cannot be used (" +
            ec.message() + ")";
    return std::nullopt;
  }
  // The status is that of the name itself, not of a link's target, so a dangling link counts as
  // present and goes on to be read.
  if (type != std::filesystem::file_type::not_found) {
    if (!read(userOverride, false, s, error)) return std::nullopt;
  }
  return s;
}

}  // namespace qv

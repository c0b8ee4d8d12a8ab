#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qv {

// The game's configuration beyond scene data: the ad SDK key and unit ids, the store, share and
// social links. Read from assets/settings.json, then from <data dir>/settings.json if present,
// whose keys replace the shipped ones.
struct Settings {
  std::string adSdkKey;           // 86 letters, digits, '-' and '_'
  std::string interstitialUnit1;  // ad unit ids: 16 lower-case hex digits each
  std::string interstitialUnit2;
  std::string bannerUnit1;
  std::string bannerUnit2;
  std::string rewardedUnit;
  std::string mrecUnit;
  std::string packageId;      // the app's id in the store: "market://details?id=" + this
  std::string storeWebPage;   // the app's store page on the web, shared with friends
  std::string developerPage;  // the maker's page in the app store ("more games")
  std::string facebookPage;
  std::string youtubePage;
  std::string twitterPage;
  // The interstitial frequency cap: no interstitial until this many levels have been ended in
  // this install, and none for this many seconds of game time after one was shown. 0 and 0
  // set no cap.
  std::int32_t interstitialFirstAfterLevels = 0;
  double interstitialMinIntervalSeconds = 0.0;
  // The data folder's file gives one of the cap's keys (a scripted run keeps the cap off unless
  // it does).
  bool userSetsInterstitialCap = false;

  std::string storeLink() const { return "market://details?id=" + packageId; }
};

// Reads and checks the settings; on failure returns nullopt and sets `error` to
// "file: /key: what is wrong".
std::optional<Settings> loadSettings(const std::filesystem::path& shipped,
                                     const std::filesystem::path& userOverride, std::string& error);

}  // namespace qv

#pragma once

#include <string>
#include <string_view>

#include "platform/phone/phone.h"
#include "platform/phone/request_log.h"

namespace qv {

// The phone in a browser: links open in a new tab, a shared text goes to the system's share
// sheet where the browser has one (else the clipboard). A page cannot close its tab, so quit is
// recorded and the game plays on.
class BrowserPhone final : public Phone {
 public:
  void openUrl(std::string_view url) override;
  void shareText(std::string_view text, std::string_view title) override;
  void quit() override { log_.quit(); }
  bool quitRequested() const override { return false; }
  std::string_view lastRequest() const override { return log_.lastRequest(); }

 private:
  RequestLog log_;
};

// A store link as a web page: market://details?id=X becomes Google Play's page for X, so a phone
// without the store app, or a desktop browser, still lands somewhere. Other links are kept.
std::string browsableUrl(std::string_view url);

}  // namespace qv

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/phone/phone.h"
#include "platform/phone/request_log.h"

namespace qv {

// The phone on a desktop: links open in the user's browser or store client through xdg-open, a
// shared text goes to the clipboard, quit ends the app's loop.
class DesktopPhone final : public Phone {
 public:
  // Starts a program with these exact arguments and does not wait for it; false if it could not
  // be started. Tests put their own in place of spawnDetached.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  DesktopPhone();
  explicit DesktopPhone(Spawner spawner);

  void openUrl(std::string_view url) override;
  void shareText(std::string_view text, std::string_view title) override;
  void quit() override { log_.quit(); }
  bool quitRequested() const override { return log_.quitRequested(); }
  std::string_view lastRequest() const override { return log_.lastRequest(); }

 private:
  Spawner spawner_;
  RequestLog log_;
};

}  // namespace qv

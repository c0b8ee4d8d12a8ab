#pragma once

#include "platform/phone/phone.h"
#include "platform/phone/request_log.h"

namespace qv {

// Records requests and acts on none of them: for tests and the console.
class HeadlessPhone final : public Phone {
 public:
  void openUrl(std::string_view url) override { log_.openUrl(url); }
  void shareText(std::string_view text, std::string_view) override { log_.shareText(text); }
  void quit() override { log_.quit(); }
  bool quitRequested() const override { return log_.quitRequested(); }
  std::string_view lastRequest() const override { return log_.lastRequest(); }

 private:
  RequestLog log_;
};

}  // namespace qv

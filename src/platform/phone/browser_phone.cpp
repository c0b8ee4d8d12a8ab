/*
 * Carries the game's link and share requests out through functions the web page provides, after
 * noting each in the log.
 */
#include "platform/phone/browser_phone.h"

#include <emscripten.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/phone/device_phone.h"
#include "platform/phone/url_policy.h"

namespace qv {

std::unique_ptr<Phone> makeDevicePhone() {
  return std::make_unique<BrowserPhone>();
}

void BrowserPhone::openUrl(std::string_view url) {
  log_.openUrl(url);
  // Runs after the log call, so a refused link still shows as the last request.
  if (const auto refusal = urlRefusal(url)) {
    logWarning("PHONE", "refused to open a link: " + std::string(*refusal));
    return;
  }
  const std::string page = browsableUrl(url);
  EM_ASM({ Module.openLink(UTF8ToString($0)); }, page.c_str());
}

void BrowserPhone::shareText(std::string_view text, std::string_view title) {
  log_.shareText(text);
  // A string_view need not end in a null, which UTF8ToString relies on.
  const std::string owned(text);
  const std::string heading(title);
  // The page's script (app/web/page/phone.js) picks the share sheet or the clipboard.
  EM_ASM({ Module.shareText(UTF8ToString($0), UTF8ToString($1)); }, owned.c_str(), heading.c_str());
}

}  // namespace qv

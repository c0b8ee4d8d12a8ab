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
  if (const auto refusal = urlRefusal(url)) {
    logWarning("PHONE", "refused to open a link: " + std::string(*refusal));
    return;
  }
  const std::string page = browsableUrl(url);
  // noopener: the opened page gets no handle back to the game's tab.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, page.c_str());
}

void BrowserPhone::shareText(std::string_view text, std::string_view title) {
  log_.shareText(text);
  const std::string owned(text);
  const std::string heading(title);
  EM_ASM(
      {
        const text = UTF8ToString($0);
        const title = UTF8ToString($1);
        if (navigator.share) {
          navigator.share({title : title, text : text}).catch(() = > {});
        } else if (navigator.clipboard) {
          navigator.clipboard.writeText(text).catch(() = > {});
        }
      },
      owned.c_str(), heading.c_str());
}

}  // namespace qv

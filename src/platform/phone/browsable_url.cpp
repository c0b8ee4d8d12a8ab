#include <string>

#include "platform/phone/browser_phone.h"

namespace qv {

std::string browsableUrl(std::string_view url) {
  constexpr std::string_view kMarket = "market://";
  if (!url.starts_with(kMarket)) return std::string(url);
  std::string_view rest = url.substr(kMarket.size());
  // Google Play's pages for the two market:// forms the game uses.
  if (rest.starts_with("details")) return "https://play.google.com/store/apps/" + std::string(rest);
  return "https://play.google.com/store/" + std::string(rest);
}

}  // namespace qv

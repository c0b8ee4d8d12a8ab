/*
 * Checks a URL in stages and stops at the first failure: an allowed scheme, something after it,
 * then each byte against the URL alphabet. The reasons are views of string literals, so they stay
 * valid after the call.
 */
#include "platform/phone/url_policy.h"

#include <array>
#include <cctype>

namespace qv {
namespace {

constexpr std::array<std::string_view, 3> kAllowedSchemes = {"http://", "https://", "market://"};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// RFC 3986: unreserved and reserved characters plus '%' for escapes.
bool isUrlCharacter(unsigned char c) {
  if (std::isalnum(c)) return true;
  constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=%";
  return kOthers.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string_view> urlRefusal(std::string_view url) {
  std::string_view scheme;
  for (std::string_view allowed : kAllowedSchemes) {
    if (startsWithNoCase(url, allowed)) scheme = allowed;
  }
  if (scheme.empty()) return "only http, https and market links are opened";
  if (url.size() == scheme.size()) return "the link names no page";
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return "the link holds a control character";
    if (!isUrlCharacter(byte)) return "the link holds a character that is not allowed in a URL";
  }
  return std::nullopt;
}

}  // namespace qv

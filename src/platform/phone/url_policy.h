#pragma once

#include <optional>
#include <string_view>

namespace qv {

// Which URLs the desktop hands on to the system: web pages and store links only, written in
// plain URL characters. Anything that opens local files or runs script, and any character that a
// URL cannot hold unescaped, is refused. Characters such as '$', '(', ';' and '&' are legal in
// URLs and stay allowed: the URL is never seen by a shell.
// Returns why the URL is refused, or nothing when it may be opened.
std::optional<std::string_view> urlRefusal(std::string_view url);

}  // namespace qv

#pragma once

#include <string_view>

namespace qv {

// The phone's intent system as the game sees it: hand a URL to the system, share a text through
// the system's chooser, leave the application. The game is never told whether a request worked.
class Phone {
 public:
  virtual ~Phone() = default;

  virtual void openUrl(std::string_view url) = 0;
  virtual void shareText(std::string_view text, std::string_view title) = 0;
  // Asks the app's loop to end after the current frame; it reads quitRequested().
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;

  // The last request as one line, for the console: "open URL", "share TEXT", "quit" or "none".
  virtual std::string_view lastRequest() const = 0;
};

}  // namespace qv

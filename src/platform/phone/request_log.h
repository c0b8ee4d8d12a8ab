#pragma once

#include <string>
#include <string_view>

namespace qv {

// The last phone request and the quit flag, shared by both backends so the console reads the
// same line whichever one runs.
class RequestLog {
 public:
  void openUrl(std::string_view url) { record("open ", url); }
  void shareText(std::string_view text) { record("share ", text); }
  void quit();

  bool quitRequested() const { return quitRequested_; }
  std::string_view lastRequest() const { return line_; }

 private:
  // Control characters become blanks so the record stays one console line.
  void record(std::string_view verb, std::string_view what);

  std::string line_ = "none";
  bool quitRequested_ = false;
};

}  // namespace qv

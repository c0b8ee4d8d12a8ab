/*
 * Keeps the latest request as one line, each new one replacing the last; quitting also latches a
 * flag.
 */
#include "platform/phone/request_log.h"

namespace qv {

void RequestLog::quit() {
  line_ = "quit";
  quitRequested_ = true;
}

void RequestLog::record(std::string_view verb, std::string_view what) {
  line_.assign(verb);
  for (char c : what) {
    const auto byte = static_cast<unsigned char>(c);
    line_.push_back(byte < 0x20 || byte == 0x7f ? ' ' : c);
  }
}

}  // namespace qv

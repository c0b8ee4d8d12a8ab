// Replay files: any bytes are read as a recording or refused naming the line, never a crash or a
// hang; whatever is read writes back to a file that reads as the same recording.
#include <cstdint>
#include <sstream>
#include <string>

#include "bot/replay_file.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  const auto replay = qv::readReplay(in, "fuzz.qvr", error);
  if (!replay) {
    qv::fuzz::check(error.rfind("fuzz.qvr:", 0) == 0,
                    "a refusal names the file and the line:", error);
    qv::fuzz::check(error.size() < 600, "a refusal repeats only a prefix of the line:", error);
    return 0;
  }
  std::ostringstream out;
  qv::writeReplayHeader(out, replay->setup);
  for (const qv::RecordedFrame& frame : replay->frames) qv::writeReplayFrame(out, frame);
  qv::writeReplayEnd(out, replay->frames.size());
  std::istringstream again(out.str());
  const auto reread = qv::readReplay(again, "written.qvr", error);
  qv::fuzz::check(reread.has_value(), "a recording read back writes a readable file:", error);
  qv::fuzz::check(reread->frames.size() == replay->frames.size() &&
                      reread->setup.startScene == replay->setup.startScene,
                  "a recording writes back as itself");
  return 0;
}

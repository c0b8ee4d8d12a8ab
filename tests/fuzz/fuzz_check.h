#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qv::fuzz {

// A broken promise of the code under test: reported and aborted, so the fuzzer keeps the input.
inline void check(bool holds, const char* promise, const std::string& detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s %s\n", promise, detail.c_str());
  std::abort();
}

// Every refusal names the file and a JSON pointer: "label: /pointer: what".
inline void checkRefusal(const std::string& error, const std::string& label) {
  check(error.rfind(label + ": /", 0) == 0, "a refusal names the file and a pointer:", error);
  check(error.size() > label.size() + 4, "a refusal says what is wrong:", error);
}

}  // namespace qv::fuzz

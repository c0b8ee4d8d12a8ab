// Animator controllers: any text is a controller or a refusal with its place.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/animation/animator.h"
#include "platform/animation/controller_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv::ControllerLoad load = qv::parseController(text, "fuzz.json");
  if (!load.controller) {
    qv::fuzz::checkRefusal(load.error, "fuzz.json");
    return 0;
  }
  qv::fuzz::check(load.error.empty(), "a loaded controller has no error:", load.error);
  // A controller that loads must also run: flip each parameter and step through its states.
  qv::Animator animator(load.controller);
  const auto& def = *load.controller;
  for (int frame = 0; frame < 8; ++frame) {
    for (const auto& param : def.params()) {
      if (param.type == qv::ParamType::kTrigger) {
        animator.setTrigger(param.name);
      } else {
        animator.setBool(param.name, frame % 2 == 0);
      }
    }
    animator.update(0.25f);
  }
  for (const auto& state : def.states()) animator.play(state.name);
  animator.update(0.5f);
  return 0;
}

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "platform/animation/controller_loader.h"

namespace qv::testing {

// Builds a controller from inline JSON, failing the test with the loader's message if rejected.
inline std::shared_ptr<const AnimatorController> controllerFrom(std::string_view json) {
  ControllerLoad load = parseController(json, "inline.json");
  EXPECT_TRUE(load.controller) << load.error;
  return load.controller;
}

}  // namespace qv::testing

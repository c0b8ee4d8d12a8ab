#pragma once

#include <memory>

#include "platform/phone/phone.h"

namespace qv {

// The real phone of the platform the game was built for: the desktop's or the browser's.
std::unique_ptr<Phone> makeDevicePhone();

}  // namespace qv

#pragma once

namespace qv {

void registerUiComponents();

}  // namespace qv

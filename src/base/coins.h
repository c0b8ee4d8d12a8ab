#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qv {

// Coins live in the store as a 32-bit count. Every payment and price goes through here, so a
// balance near the limit stops at it instead of wrapping round to a debt.
constexpr int32_t addCoins(int32_t balance, int64_t amount) {
  const int64_t sum = int64_t{balance} + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace qv

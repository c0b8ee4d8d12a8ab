#pragma once

#include <array>
#include <cstdint>

#include "platform/physics/physics_types.h"

namespace qv::physics_detail {

// Symmetric 32 x 32 table of which layers meet; row i has bit j set when i and j collide.
class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(kAllLayers); }

  bool collide(std::uint32_t a, std::uint32_t b) const { return (rows_[a] >> b) & 1u; }

  void set(std::uint32_t a, std::uint32_t b, bool collide) {
    if (collide) {
      rows_[a] |= 1u << b;
      rows_[b] |= 1u << a;
    } else {
      rows_[a] &= ~(1u << b);
      rows_[b] &= ~(1u << a);
    }
  }

 private:
  std::array<std::uint32_t, kLayerCount> rows_{};
};

}  // namespace qv::physics_detail

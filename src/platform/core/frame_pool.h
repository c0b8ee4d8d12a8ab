#pragma once

#include <cstddef>

namespace qv {

// Size-classed free lists for coroutine frames. Blocks are kept after use, so a sequence that is
// started again reuses its predecessor's block. Main thread only, like all game code.
void* allocateFrame(std::size_t size);
void freeFrame(void* p, std::size_t size) noexcept;

}  // namespace qv

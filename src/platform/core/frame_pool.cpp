/*
 * Rounds frame sizes up to 8 KiB to a power-of-two class and recycles blocks through one last-in,
 * first-out list per class, so a caller must free with the size it allocated.
 */
#include "platform/core/frame_pool.h"

#include <array>
#include <new>

namespace qv {
namespace {

constexpr std::size_t kSmallest = 64;
constexpr int kClasses = 8;  // 64 B .. 8 KiB; larger frames go to the heap

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses> freeLists{};

int sizeClass(std::size_t size) {
  std::size_t cap = kSmallest;
  for (int c = 0; c < kClasses; ++c, cap <<= 1) {
    if (size <= cap) return c;
  }
  return -1;
}

}  // namespace

void* allocateFrame(std::size_t size) {
  const int c = sizeClass(size);
  if (c < 0) return ::operator new(size);
  if (FreeBlock* b = freeLists[c]) {
    freeLists[c] = b->next;
    return b;
  }
  // Takes the whole class capacity, so the block fits any later frame of the class: 100 bytes is
  // class 1, and 64 << 1 = 128.
  return ::operator new(kSmallest << c);
}

void freeFrame(void* p, std::size_t size) noexcept {
  const int c = sizeClass(size);
  if (c < 0) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = freeLists[c];
  freeLists[c] = b;
}

}  // namespace qv

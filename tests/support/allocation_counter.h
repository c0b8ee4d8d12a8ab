#pragma once

#include <cstddef>

namespace qv::test {

// Counts the heap allocations this thread makes from construction on. Linking it replaces the
// global operator new and delete of the test program, so allocations by our code and by the
// standard library are seen alike; another allocator (Bullet's) joins through countAllocation().
class AllocationCounter {
 public:
  AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t count() const;

 private:
  std::size_t start_;
};

// For allocator hooks that bypass operator new.
void countAllocation();

}  // namespace qv::test

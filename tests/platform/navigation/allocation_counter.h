#pragma once

#include <cstddef>

namespace qv::test {

// Counts global operator new calls made by this thread while an instance is alive.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t count() const;
};

}  // namespace qv::test

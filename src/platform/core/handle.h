#pragma once

#include <cstdint>
#include <type_traits>

namespace qv {

// Everything a reference can point at (scene objects, components) holds a slot in one table.
// A slot's generation changes when its owner is freed, so an old reference reads as empty
// instead of as freed memory.
class Handled {
 public:
  Handled();
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;
  virtual ~Handled();

  uint32_t handleIndex() const { return index_; }
  uint32_t handleGeneration() const { return generation_; }

 private:
  uint32_t index_;
  uint32_t generation_;
};

namespace handles {
Handled* resolve(uint32_t index, uint32_t generation);
}

// A weak reference by handle. Reading one whose target is gone yields nullptr; gameplay treats
// that as "nothing there" and never crashes on it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) {  // NOLINT: implicit, like a pointer
    if (target) {
      index_ = target->handleIndex();
      generation_ = target->handleGeneration();
    }
  }

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(handles::resolve(index_, generation_));
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isSet() const { return generation_ != 0; }  // set once, even if now gone

  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0 never names a live slot
};

}  // namespace qv

/*
 * Gives each live object a slot index plus a generation, and resolves that pair back to the object
 * only while both still match. Freed slots are reused last-in, first-out.
 */
#include "platform/core/handle.h"

#include <vector>

namespace qv {
namespace {

struct Slot {
  Handled* target = nullptr;
  uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
};

HandleTable& table() {
  static HandleTable t;
  return t;
}

}  // namespace

Handled::Handled() {
  HandleTable& t = table();
  if (t.free.empty()) {
    index_ = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  } else {
    index_ = t.free.back();
    t.free.pop_back();
  }
  Slot& slot = t.slots[index_];
  slot.target = this;
  generation_ = slot.generation;
}

Handled::~Handled() {
  HandleTable& t = table();
  Slot& slot = t.slots[index_];
  slot.target = nullptr;
  // Slot 0 starts at generation 1; freeing makes it 2, so an old (0, 1) reference resolves to
  // nullptr even after reuse. Wrap-around skips 0, the unset value in Ref.
  if (++slot.generation == 0) slot.generation = 1;
  t.free.push_back(index_);
}

namespace handles {
Handled* resolve(uint32_t index, uint32_t generation) {
  HandleTable& t = table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[index];
  return slot.generation == generation ? slot.target : nullptr;
}
}  // namespace handles

}  // namespace qv

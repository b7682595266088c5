#include "platform/core/Object.h"

#include <vector>

namespace esc {

namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

// Process-wide handle table. Generations come from one counter that only grows, so a stale id
// can never match a slot that was reused, not even after the engine is reset between tests.
// Slot 0 is never used. Built at compile time, so that reaching it costs no guard and it
// outlives every object destroyed at exit.
struct HandleTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
  std::uint32_t nextGeneration = 1;
};

// The web build's standard library has no constexpr vector: there it is made before main.
#if defined(__cpp_lib_constexpr_vector)
constinit
#endif
    HandleTable table;

}  // namespace

Object::Object() {
  std::uint32_t index;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
  } else {
    if (table.slots.empty()) table.slots.emplace_back();
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  const std::uint32_t generation = table.nextGeneration++;
  table.slots[index] = {this, generation};
  id_ = {index, generation};
}

Object::~Object() {
  table.slots[id_.index] = {};
  table.free.push_back(id_.index);
}

Object* Object::resolve(ObjectId id) {
  if (!id.isSet() || id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace esc

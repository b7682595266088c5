#include "platform/core/Object.h"

namespace esc {

namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

// Process-wide handle table. Generations come from one counter that only grows, so a stale id
// can never match a slot that was reused, not even after the engine is reset between tests.
struct HandleTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<std::uint32_t> free;
  std::uint32_t nextGeneration = 1;
};

HandleTable& table() {
  static HandleTable instance;
  return instance;
}

}  // namespace

Object::Object() {
  HandleTable& t = table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  const std::uint32_t generation = t.nextGeneration++;
  t.slots[index] = {this, generation};
  id_ = {index, generation};
}

Object::~Object() {
  HandleTable& t = table();
  t.slots[id_.index] = {};
  t.free.push_back(id_.index);
}

Object* Object::resolve(ObjectId id) {
  if (!id.isSet()) return nullptr;
  const HandleTable& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace esc

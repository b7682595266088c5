#pragma once

#include "platform/core/BlockPool.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace esc {

// Identifies an engine object. The generation starts at one, so that zero means "never set";
// it is never reused, so an id whose object is gone can never name a newer object.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool isSet() const { return generation != 0; }
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Base of everything a reference can name: scene objects and their components.
class Object {
public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }

  // Scene objects and components come and go many per frame: their memory comes from the
  // block pool (BlockPool.h). Deleting through the virtual destructor passes the real size.
  static void* operator new(std::size_t bytes) { return blockPool::allocate(bytes); }
  static void operator delete(void* memory, std::size_t bytes) noexcept { blockPool::release(memory, bytes); }
  static void* operator new(std::size_t bytes, std::align_val_t alignment) { return ::operator new(bytes, alignment); }
  // The global sized forms are not declared by clang 14 without -fsized-deallocation.
  static void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(memory, alignment);
  }

  // The live object with this id, or nullptr when it was never set or has been destroyed.
  static Object* resolve(ObjectId id);

private:
  ObjectId id_;
};

}  // namespace esc

#pragma once

#include "platform/core/Object.h"

namespace esc {

// A reference to a scene object or component that reads as missing (nullptr) when it was
// never set or when what it named has been destroyed.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}  // NOLINT: implicit by design

  T* get() const { return static_cast<T*>(Object::resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
  ObjectId id_;
};

}  // namespace esc

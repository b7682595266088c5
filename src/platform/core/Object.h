#pragma once

#include <cstdint>
#include <vector>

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

  // The live object with this id, or nullptr when it was never set or has been destroyed.
  static Object* resolve(ObjectId id);

private:
  ObjectId id_;
};

}  // namespace esc

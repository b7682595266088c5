#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/core/Object.h"

namespace esc {

class GameObject;
class Assets;

// Resolves the references written in scene files and scenarios: "@Path/To/Object",
// "template:Name" and assets by name.
class ResolveContext {
public:
  virtual ~ResolveContext() = default;
  virtual GameObject* findObject(std::string_view path) = 0;
  virtual GameObject* findTemplate(std::string_view name) = 0;
  virtual Assets& assets() = 0;
};

// Maps each object of a copied hierarchy to its copy, so that references inside the copy point
// into the copy while references outside it stay.
class CloneMap {
public:
  void add(const Object& original, Object& copy) { map_[key(original.id())] = &copy; }
  Object* find(ObjectId id) const {
    auto it = map_.find(key(id));
    return it == map_.end() ? nullptr : it->second;
  }

private:
  static std::uint64_t key(ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }
  std::unordered_map<std::uint64_t, Object*> map_;
};

}  // namespace esc

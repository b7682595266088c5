#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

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
// Filled while copying, then sealed once and only read: a sorted list, searched by halves, that
// keeps its capacity from one copy to the next.
class CloneMap {
public:
  void clear() { entries_.clear(); }
  void add(const Object& original, Object& copy) { entries_.emplace_back(key(original.id()), &copy); }
  void seal() { std::sort(entries_.begin(), entries_.end()); }
  Object* find(ObjectId id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair<std::uint64_t, Object*>(key(id), nullptr));
    return it != entries_.end() && it->first == key(id) ? it->second : nullptr;
  }

private:
  static std::uint64_t key(ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }
  std::vector<std::pair<std::uint64_t, Object*>> entries_;
};

}  // namespace esc

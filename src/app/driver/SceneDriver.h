#pragma once

#include "platform/core/Result.h"
#include "platform/reflect/Json.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

// Reaches into a running scene from outside it, as a tester or a scripted player does:
// objects by path, components by type, operations and fields by name. Every step that can
// fail says why instead of handing back a null. Code that knows its type asks for it
// (`component<TextLabel>(path)->text()`); names are for what only arrives as text.
//
// Two sorts of failure, kept apart by the function that reports them: a lookup that misses
// (find, component, field: the scene is not as expected) and a request that cannot be made
// (type, componentType, call, writable, write: the request itself is wrong).
class SceneDriver {
public:
  explicit SceneDriver(Engine& engine) : engine_(engine) {}

  Engine& engine() const { return engine_; }

  // Searched over every loaded scene, objects that survive scene loads included.
  Result<GameObject&> find(std::string_view path) const;

  // Any registered type by name, components and classes of static operations alike.
  Result<const TypeInfo&> type(std::string_view typeName) const;
  Result<const TypeInfo&> componentType(std::string_view typeName) const;

  // The first component of that type on the object.
  Result<Component&> component(const GameObject& on, const TypeInfo& type) const;
  template <class T>
  Result<T&> component(const GameObject& on) const;
  template <class T>
  Result<T&> component(std::string_view path) const;

  // Calls the operation of `type` that fits `args` best, on `target` (null for a static one),
  // as a button or a scene event would. Holds the value it returned, if any.
  Result<std::optional<Json>> call(const TypeInfo& type, Component* target, std::string_view opName,
                                   const std::vector<Json>& args) const;
  // The same on the component of that type on the object at `path`, whatever fails.
  Result<std::optional<Json>> call(std::string_view path, std::string_view typeName, std::string_view opName,
                                   const std::vector<Json>& args = {}) const;

  // `typeName` is the type the component was asked for, which errors name (it may be a base
  // of the component's own type).
  Result<const FieldInfo&> field(const Component& on, std::string_view typeName, std::string_view fieldName) const;
  Result<Json> read(const Component& on, std::string_view typeName, std::string_view fieldName) const;
  Status writable(std::string_view typeName, const FieldInfo& field) const;
  // Sets the field as the editor would; references in `value` resolve by the field's type.
  Status write(Component& on, std::string_view typeName, const FieldInfo& field, const Json& value) const;
  // Whether the field holds `expected`, with the engine's tolerance for floats; references by identity.
  bool holds(const Component& on, const FieldInfo& field, const Json& expected) const;

private:
  std::string nearestPath(std::string_view path) const;

  Engine& engine_;
};

template <class T>
Result<T&> SceneDriver::component(const GameObject& on) const {
  if (T* found = on.getComponent<T>()) return *found;
  return Error{"\"" + on.path() + "\" has no " + std::string(T::typeName)};
}

template <class T>
Result<T&> SceneDriver::component(std::string_view path) const {
  Result<GameObject&> object = find(path);
  if (!object) return Error{object.error()};
  return component<T>(*object);
}

}  // namespace esc

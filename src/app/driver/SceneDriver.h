#pragma once

#include "app/driver/DriverResult.h"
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
// miss returns why instead of handing back a null. Code that knows its type asks for it
// (`component<TextLabel>(path)`); names are for what only arrives as text.
class SceneDriver {
public:
  explicit SceneDriver(Engine& engine) : engine_(engine) {}

  Engine& engine() const { return engine_; }

  // Searched over every loaded scene, objects that survive scene loads included.
  DriverResult<GameObject&> find(std::string_view path) const;

  // Any declared type by name, components and classes of static operations alike.
  DriverResult<const TypeInfo&> type(std::string_view typeName) const;
  DriverResult<const TypeInfo&> componentType(std::string_view typeName) const;

  // The first component of that type on the object.
  DriverResult<Component&> component(const GameObject& on, std::string_view typeName) const;
  DriverResult<Component&> component(std::string_view path, std::string_view typeName) const;
  template <class T>
  DriverResult<T&> component(const GameObject& on) const;
  template <class T>
  DriverResult<T&> component(std::string_view path) const;

  // Calls the operation of `type` that fits `args` best, on `target` (null for a static one),
  // as a button or a scene event would. Holds the value it returned, if any.
  DriverResult<std::optional<Json>> call(const TypeInfo& type, Component* target, std::string_view opName,
                                         const std::vector<Json>& args) const;
  DriverResult<std::optional<Json>> call(std::string_view path, std::string_view typeName, std::string_view opName,
                                         const std::vector<Json>& args = {}) const;

  // `typeName` is the type the component was asked for, which errors name (it may be a base
  // of the component's own type).
  DriverResult<const FieldInfo&> field(const Component& on, std::string_view typeName, std::string_view fieldName) const;
  DriverResult<const FieldInfo&> writableField(const Component& on, std::string_view typeName,
                                               std::string_view fieldName) const;
  DriverResult<Json> read(const Component& on, std::string_view typeName, std::string_view fieldName) const;
  // Sets the field as the editor would; references in `value` resolve by the field's type.
  DriverResult<void> write(Component& on, std::string_view typeName, const FieldInfo& field, const Json& value) const;
  // Whether the field holds `expected`, with the engine's tolerance for floats; references by identity.
  bool holds(const Component& on, const FieldInfo& field, const Json& expected) const;

private:
  Engine& engine_;
};

template <class T>
DriverResult<T&> SceneDriver::component(const GameObject& on) const {
  if (T* found = on.getComponent<T>()) return *found;
  return missing("\"" + on.path() + "\" has no " + std::string(T::typeName));
}

template <class T>
DriverResult<T&> SceneDriver::component(std::string_view path) const {
  DriverResult<GameObject&> object = find(path);
  if (!object) return object.error();
  return component<T>(*object);
}

}  // namespace esc

#include "app/driver/SceneDriver.h"

#include "platform/scene/EngineContext.h"

namespace esc {

namespace {

std::string memberName(std::string_view typeName, std::string_view member) {
  return std::string(typeName) + "." + std::string(member);
}

}  // namespace

Result<GameObject&> SceneDriver::find(std::string_view path) const {
  if (GameObject* found = engine_.find(path)) return *found;
  return Error{"no object at \"" + std::string(path) + "\""};
}

Result<const TypeInfo&> SceneDriver::type(std::string_view typeName) const {
  if (const TypeInfo* found = TypeRegistry::global().find(typeName)) return *found;
  return Error{"unknown type \"" + std::string(typeName) + "\""};
}

Result<const TypeInfo&> SceneDriver::componentType(std::string_view typeName) const {
  const TypeInfo* found = TypeRegistry::global().find(typeName);
  if (!found || !found->isComponent) return Error{"unknown component type \"" + std::string(typeName) + "\""};
  return *found;
}

Result<Component&> SceneDriver::component(const GameObject& on, const TypeInfo& type) const {
  if (Component* found = on.getComponent(type)) return *found;
  return Error{"\"" + on.path() + "\" has no " + type.name};
}

Result<std::optional<Json>> SceneDriver::call(const TypeInfo& type, Component* target, std::string_view opName,
                                              const std::vector<Json>& args) const {
  Result<const OpInfo*> chosen = type.chooseOp(opName, args);
  if (!chosen) return Error{chosen.error()};
  const OpInfo* op = *chosen;
  if (!target && !op->isStatic) return Error{memberName(type.name, opName) + " is not static: name the object it is called on"};
  EngineContext context(engine_);
  const OpResult result = op->invoke(target, args, context);
  if (!result) return Error{memberName(type.name, opName) + ": " + result.error()};
  return *result;
}

Result<std::optional<Json>> SceneDriver::call(std::string_view path, std::string_view typeName,
                                              std::string_view opName, const std::vector<Json>& args) const {
  Result<GameObject&> object = find(path);
  if (!object) return Error{object.error()};
  Result<const TypeInfo&> known = componentType(typeName);
  if (!known) return Error{known.error()};
  Result<Component&> target = component(*object, *known);
  if (!target) return Error{target.error()};
  return call(*known, &*target, opName, args);
}

Result<const FieldInfo&> SceneDriver::field(const Component& on, std::string_view typeName,
                                            std::string_view fieldName) const {
  if (const FieldInfo* found = on.type().field(fieldName)) return *found;
  return Error{std::string(typeName) + " has no field \"" + std::string(fieldName) + "\""};
}

Result<Json> SceneDriver::read(const Component& on, std::string_view typeName, std::string_view fieldName) const {
  Result<const FieldInfo&> found = field(on, typeName, fieldName);
  if (!found) return Error{found.error()};
  return found->get(on);
}

Status SceneDriver::writable(std::string_view typeName, const FieldInfo& field) const {
  if (!field.set) return Error{memberName(typeName, field.name) + " is read only"};
  return {};
}

Status SceneDriver::write(Component& on, std::string_view typeName, const FieldInfo& field, const Json& value) const {
  if (Status status = writable(typeName, field); !status) return status;
  EngineContext context(engine_);
  if (Status status = field.set(on, value, context); !status) {
    return Error{memberName(typeName, field.name) + ": " + status.error()};
  }
  return {};
}

bool SceneDriver::holds(const Component& on, const FieldInfo& field, const Json& expected) const {
  EngineContext context(engine_);
  return field.equals(on, expected, context);
}

}  // namespace esc

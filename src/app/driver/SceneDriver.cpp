#include "app/driver/SceneDriver.h"

#include "platform/scene/EngineContext.h"

namespace esc {

namespace {

std::string memberName(std::string_view typeName, std::string_view member) {
  return std::string(typeName) + "." + std::string(member);
}

}  // namespace

DriverResult<GameObject&> SceneDriver::find(std::string_view path) const {
  if (GameObject* found = engine_.find(path)) return *found;
  return missing("no object at \"" + std::string(path) + "\"");
}

DriverResult<const TypeInfo&> SceneDriver::type(std::string_view typeName) const {
  if (const TypeInfo* found = TypeRegistry::global().find(typeName)) return *found;
  return misuse("unknown type \"" + std::string(typeName) + "\"");
}

DriverResult<const TypeInfo&> SceneDriver::componentType(std::string_view typeName) const {
  const TypeInfo* found = TypeRegistry::global().find(typeName);
  if (!found || !found->isComponent) return misuse("unknown component type \"" + std::string(typeName) + "\"");
  return *found;
}

DriverResult<Component&> SceneDriver::component(const GameObject& on, std::string_view typeName) const {
  DriverResult<const TypeInfo&> type = componentType(typeName);
  if (!type) return type.error();
  if (Component* found = on.getComponent(*type)) return *found;
  return missing("\"" + on.path() + "\" has no " + std::string(typeName));
}

DriverResult<Component&> SceneDriver::component(std::string_view path, std::string_view typeName) const {
  DriverResult<GameObject&> object = find(path);
  if (!object) return object.error();
  return component(*object, typeName);
}

DriverResult<std::optional<Json>> SceneDriver::call(const TypeInfo& type, Component* target, std::string_view opName,
                                                    const std::vector<Json>& args) const {
  Result<const OpInfo*> chosen = type.chooseOp(opName, args);
  if (!chosen) return misuse(chosen.error());
  const OpInfo* op = *chosen;
  if (!target && !op->isStatic) return misuse(memberName(type.name, opName) + " is not static: name the object it is called on");
  EngineContext context(engine_);
  const OpResult result = op->invoke(target, args, context);
  if (!result) return misuse(memberName(type.name, opName) + ": " + result.error());
  return *result;
}

DriverResult<std::optional<Json>> SceneDriver::call(std::string_view path, std::string_view typeName,
                                                    std::string_view opName, const std::vector<Json>& args) const {
  DriverResult<Component&> target = component(path, typeName);
  if (!target) return target.error();
  return call(*componentType(typeName), &*target, opName, args);
}

DriverResult<const FieldInfo&> SceneDriver::field(const Component& on, std::string_view typeName,
                                                  std::string_view fieldName) const {
  if (const FieldInfo* found = on.type().field(fieldName)) return *found;
  return missing(std::string(typeName) + " has no field \"" + std::string(fieldName) + "\"");
}

DriverResult<const FieldInfo&> SceneDriver::writableField(const Component& on, std::string_view typeName,
                                                          std::string_view fieldName) const {
  DriverResult<const FieldInfo&> found = field(on, typeName, fieldName);
  if (found && !found->set) return misuse(memberName(typeName, fieldName) + " is read only");
  return found;
}

DriverResult<Json> SceneDriver::read(const Component& on, std::string_view typeName, std::string_view fieldName) const {
  DriverResult<const FieldInfo&> found = field(on, typeName, fieldName);
  if (!found) return found.error();
  return found->get(on);
}

DriverResult<void> SceneDriver::write(Component& on, std::string_view typeName, const FieldInfo& field,
                                      const Json& value) const {
  if (!field.set) return misuse(memberName(typeName, field.name) + " is read only");
  EngineContext context(engine_);
  if (Status status = field.set(on, value, context); !status) {
    return misuse(memberName(typeName, field.name) + ": " + status.error());
  }
  return {};
}

bool SceneDriver::holds(const Component& on, const FieldInfo& field, const Json& expected) const {
  EngineContext context(engine_);
  return field.equals(on, expected, context);
}

}  // namespace esc

/*
 * Resolves text into live objects, components and reflected members, and runs operations or reads
 * and writes fields on them. The path form of call chains the other lookups and hands over to the
 * typed form, passing on the first error it meets. Names come from the global type registry and
 * objects from the engine, so the driver keeps no state beyond its engine reference. A missed path
 * is walked a second time just to word the message.
 */
#include "app/driver/SceneDriver.h"

#include "platform/core/Suggest.h"
#include "platform/json/JsonPrint.h"
#include "platform/scene/EngineContext.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace esc {

namespace {

std::string memberName(std::string_view typeName, std::string_view member) {
  return std::string(typeName) + "." + std::string(member);
}

}  // namespace

Result<GameObject&> SceneDriver::find(std::string_view path) const {
  if (GameObject* found = engine_.find(path)) return *found;
  return Error{"no object at " + quotedForMessage(path) + nearestPath(path)};
}

// A path that misses among this many names or fewer lists them.
constexpr std::size_t kListedNames = 8;

// Where the path stops matching, and the names that were there instead.
std::string SceneDriver::nearestPath(std::string_view path) const {
  // Follows the path one step at a time, with level holding the candidates for the current step.
  // For "Canvas/Menu/Strat" with no such child, reached is "Canvas/Menu" and the message names
  // "Strat" as the step that failed.
  std::vector<std::string_view> names;
  std::string_view rest = path;
  std::string reached;
  std::vector<GameObject*> level;
  // The first step may match a root of any loaded scene, so their roots are pooled.
  for (const Scene* scene : engine_.loadedScenes()) level.insert(level.end(), scene->roots().begin(), scene->roots().end());
  for (;;) {
    const std::size_t slash = rest.find('/');
    // Without a slash the length is npos, which takes the whole remainder as the last step.
    const std::string_view step = rest.substr(0, slash);
    GameObject* next = pickPathStep(level, step, [](const GameObject& o) { return o.name(); });
    if (!next) {
      for (const GameObject* o : level) names.push_back(o->name());
      const std::string where = reached.empty() ? "no root object is named " : "\"" + reached + "\" has no child ";
      // Compares the parsed name rather than the raw step, since a step can carry more than a
      // name.
      std::string hint = didYouMean(parsePathStep(step).name, names);
      if (!hint.empty()) {
        // Drops two characters in front and one at the end, so the hint fits inside this message's
        // own parentheses: of 20 characters, the 17 from index 2 remain. It depends on the exact
        // wrapping didYouMean puts around its text.
        hint = "; " + hint.substr(2, hint.size() - 3);
      } else if (!names.empty() && names.size() <= kListedNames) {
        hint = reached.empty() ? "; the root objects are " : "; its children are ";
        for (std::size_t i = 0; i < names.size(); ++i) hint += (i ? ", " : "") + quotedForMessage(names[i]);
      }
      return " (" + where + quotedForMessage(step) + hint + ")";
    }
    // Each step matched here, so there is no failing step to describe and the caller's message
    // stands alone.
    if (slash == std::string_view::npos) return "";
    reached += (reached.empty() ? "" : "/") + std::string(step);
    level.clear();
    for (Transform* child : next->transform().children()) level.push_back(&child->gameObject());
    rest = rest.substr(slash + 1);
  }
}

Result<const TypeInfo&> SceneDriver::type(std::string_view typeName) const {
  if (const TypeInfo* found = TypeRegistry::global().find(typeName)) return *found;
  return Error{"unknown type " + quotedForMessage(typeName) + didYouMean(typeName, TypeRegistry::global().names())};
}

Result<const TypeInfo&> SceneDriver::componentType(std::string_view typeName) const {
  const TypeInfo* found = TypeRegistry::global().find(typeName);
  // A registered class that is not a component gets its own message, as calling it unknown would
  // mislead. Suggestions for unknown names come from component types alone.
  if (found && found->isComponent) return *found;
  if (found) return Error{quotedForMessage(typeName) + " is a class of static operations, not a component type"};
  return Error{"unknown component type " + quotedForMessage(typeName) + didYouMean(typeName, TypeRegistry::global().componentNames())};
}

Result<Component&> SceneDriver::component(const GameObject& on, const TypeInfo& type) const {
  if (Component* found = on.getComponent(type)) return *found;
  return Error{"\"" + on.path() + "\" has no " + type.name};
}

Result<std::optional<Json>> SceneDriver::call(const TypeInfo& type, Component* target, std::string_view opName,
                                              const std::vector<Json>& args) const {
  // Picks among operations of the same name by the arguments given.
  Result<const OpInfo*> chosen = type.chooseOp(opName, args);
  if (!chosen) return Error{chosen.error()};
  const OpInfo* op = *chosen;
  // Refused before invoking, since a non-static operation needs an object to act on. A static one
  // may be given a target.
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
  // The type is checked before the object is searched for it, so a misspelt type is reported as
  // unknown and not as a component the object lacks.
  Result<Component&> target = component(*object, *known);
  if (!target) return Error{target.error()};
  return call(*known, &*target, opName, args);
}

Result<const FieldInfo&> SceneDriver::field(const Component& on, std::string_view typeName,
                                            std::string_view fieldName) const {
  // Looks in the component's actual type, so fields of a derived type are found even when it was
  // asked for by its base; typeName merely words the error.
  if (const FieldInfo* found = on.type().field(fieldName)) return *found;
  return Error{std::string(typeName) + " has no field " + quotedForMessage(fieldName) +
               didYouMean(fieldName, on.type().fieldNames())};
}

Result<Json> SceneDriver::read(const Component& on, std::string_view typeName, std::string_view fieldName) const {
  Result<const FieldInfo&> found = field(on, typeName, fieldName);
  if (!found) return Error{found.error()};
  return found->get(on);
}

// Separate from write so that a caller can refuse a read-only field before it evaluates the value,
// as the scenario's set command does.
Status SceneDriver::writable(std::string_view typeName, const FieldInfo& field) const {
  if (!field.set) return Error{memberName(typeName, field.name) + " is read only"};
  return {};
}

Status SceneDriver::write(Component& on, std::string_view typeName, const FieldInfo& field, const Json& value) const {
  // Checked again here, because calling an absent setter would fail without a useful message. The
  // field must belong to the type of the component passed in.
  if (Status status = writable(typeName, field); !status) return status;
  EngineContext context(engine_);
  if (Status status = field.set(on, value, context); !status) {
    return Error{memberName(typeName, field.name) + ": " + status.error()};
  }
  return {};
}

// Gives a plain yes or no, with no reason when the values differ; the field's own comparison
// decides, with the engine at hand through the context.
bool SceneDriver::holds(const Component& on, const FieldInfo& field, const Json& expected) const {
  EngineContext context(engine_);
  return field.equals(on, expected, context);
}

}  // namespace esc

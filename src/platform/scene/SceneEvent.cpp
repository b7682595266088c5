/*
 * Reads scene events from JSON, runs them, writes them back and redirects their references when
 * objects are copied. Reading checks each call against the type registry and turns reference
 * strings into the "$object" form, so that invoking has its arguments ready. Writing turns that
 * form back into "@Path" text, and remapping swaps originals for their copies in it. Faults found
 * while reading refuse the whole event; faults met while running are logged, and the next call
 * still runs.
 */
#include "platform/scene/SceneEvent.h"

#include "platform/core/Suggest.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineContext.h"
#include "platform/json/JsonPrint.h"

namespace esc {

namespace {

// References among the arguments are resolved once, when the event is read, so that a copy
// of a template can point them into itself.
Status resolveArgument(Json& arg, ResolveContext& context) {
  // Arrays are followed to the bottom, so a reference in a nested list is resolved too. The
  // members of an object are not searched.
  if (arg.is_array()) {
    for (Json& element : arg) {
      if (Status status = resolveArgument(element, context); !status) return status;
    }
    return {};
  }
  // The resolved form is ours alone: written in a file it would name whatever object has that number.
  if (arg.is_object() && arg.contains("$object")) return Error{"a reference is written as a string (\"@Path\"), not an object"};
  if (!isReferenceText(arg)) return {};
  const std::string text = arg.get<std::string>();
  // After '@' comes an object path; other reference text loses its first nine characters and the
  // rest is looked up as a template name.
  GameObject* object = text[0] == '@' ? context.findObject(std::string_view(text).substr(1))
                                      : context.findTemplate(std::string_view(text).substr(9));
  if (!object) return Error{"unresolved reference " + quotedForMessage(text)};
  arg = encodeObject(object);
  return {};
}

void remapArgument(Json& arg, const CloneMap& map) {
  if (arg.is_array()) {
    for (Json& element : arg) remapArgument(element, map);
  } else if (arg.is_object() && arg.contains("$object")) {
    if (Object* original = decodeObject(arg)) {
      // An object that has no copy in the map was outside the copied tree, so the argument goes on
      // naming the original.
      if (Object* copy = map.find(original->id())) arg = encodeObject(copy);
    }
  }
}

Json writeArgument(const Json& arg) {
  if (arg.is_array()) {
    Json out = Json::array();
    for (const Json& element : arg) out.push_back(writeArgument(element));
    return out;
  }
  if (arg.is_object() && arg.contains("$object")) {
    GameObject* object = objectOf(decodeObject(arg));
    // A reference whose object is gone is written as null, since there is no path left to write.
    return object ? Json("@" + object->path()) : Json(nullptr);
  }
  return arg;
}

}  // namespace

void SceneEvent::invoke(Engine& engine) const {
  EngineContext context(engine);
  for (const SceneCall& call : calls) {
    // The target is fetched just before its own call, so whatever earlier calls of the event did
    // to it counts.
    GameObject* target = call.target.get();
    if (!target) {
      engine.log().error("scene event " + call.component + "." + call.op + ": its target no longer exists");
      continue;
    }
    // GameObject is handled before the registry lookup because it is not run as a component.
    // Taking args[0] as a boolean relies on the check in Codec::read; a call put together
    // elsewhere must also carry exactly one boolean.
    if (call.component == GameObject::typeName) {
      target->setActive(call.args[0].get<bool>());
      continue;
    }
    const TypeInfo* type = TypeRegistry::global().find(call.component);
    Component* component = type ? target->getComponent(*type) : nullptr;
    if (!component) {
      engine.log().error("scene event " + call.component + "." + call.op + ": \"" + target->path() + "\" has no " +
                         call.component);
      continue;
    }
    // A call keeps the operation's name, not its OpInfo, so the choice is made again here, now on
    // the resolved arguments.
    Result<const OpInfo*> op = type->chooseOp(call.op, call.args);
    const OpResult result = op ? (*op)->invoke(component, call.args, context) : OpResult(Error{op.error()});
    if (!result) engine.log().error("scene event " + call.component + "." + call.op + ": " + result.error());
  }
}

Status Codec<SceneEvent>::read(const Json& j, SceneEvent& out, ResolveContext& context) {
  if (!j.is_array()) return Error{"expected an array of calls"};
  // Calls gather in a local event that is moved out at the end, so a failed read leaves `out` as
  // it was.
  SceneEvent event;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& entry = j[i];
    const std::string at = "[" + std::to_string(i) + "]";
    if (!entry.is_object()) return Error{at + ": expected {\"target\", \"component\", \"op\", \"args\"}"};
    for (const auto& [key, value] : entry.items()) {
      if (key != "target" && key != "component" && key != "op" && key != "args") {
        return Error{at + ": unknown field " + quotedForMessage(key) + didYouMean(key, {"target", "component", "op", "args"})};
      }
    }
    SceneCall call;
    // An absent target is passed on as a JSON null; if the codec accepts that but yields no
    // object, the check after it refuses the call.
    if (Status status = Codec<Ref<GameObject>>::read(entry.value("target", Json()), call.target, context); !status) {
      return Error{at + ".target: " + status.error()};
    }
    if (!call.target) return Error{at + ".target: a call needs a target"};
    if (!entry.contains("component") || !entry["component"].is_string()) return Error{at + ".component: expected a type name"};
    if (!entry.contains("op") || !entry["op"].is_string()) return Error{at + ".op: expected an operation name"};
    call.component = entry["component"].get<std::string>();
    call.op = entry["op"].get<std::string>();
    Json args = entry.value("args", Json::array());
    if (!args.is_array()) return Error{at + ".args: expected an array"};
    // Besides components' operations, an event may show or hide its target object.
    if (call.component == GameObject::typeName) {
      // The size is tested before args[0] is looked at, so an empty argument list gives this error
      // and no access out of range.
      if (call.op != "SetActive" || args.size() != 1 || !args[0].is_boolean()) {
        return Error{at + ".op: GameObject offers only SetActive(true|false)"};
      }
      call.args.assign(args.begin(), args.end());
      event.calls.push_back(std::move(call));
      continue;
    }
    const TypeInfo* type = TypeRegistry::global().find(call.component);
    if (!type || !type->isComponent) {
      return Error{at + ".component: unknown type " + quotedForMessage(call.component) +
                   didYouMean(call.component, TypeRegistry::global().componentNames())};
    }
    // The component must already be on the target when the event is read. The scene loader meets
    // this by making a tree's components before it sets any fields.
    if (!call.target->getComponent(*type)) return Error{at + ".target: \"" + call.target->path() + "\" has no " + call.component};
    // The operation is checked against the arguments as the file wrote them, with references still
    // strings; resolving them comes after.
    if (Result<const OpInfo*> op = type->chooseOp(call.op, std::vector<Json>(args.begin(), args.end())); !op) {
      return Error{at + ".op: " + op.error()};
    }
    for (Json& arg : args) {
      if (Status status = resolveArgument(arg, context); !status) return Error{at + ".args: " + status.error()};
    }
    call.args.assign(args.begin(), args.end());
    event.calls.push_back(std::move(call));
  }
  out = std::move(event);
  return {};
}

Json Codec<SceneEvent>::schema(Json& defs) {
  // The definition goes into `defs` once; each use gets just a "$ref" to it.
  if (!defs.contains("sceneEvent")) {
    // GameObject is put in by hand because the loop below takes component types, while read
    // accepts this name apart from them.
    Json components = Json::array({std::string(GameObject::typeName)});
    for (std::string_view name : TypeRegistry::global().names()) {
      if (TypeRegistry::global().find(name)->isComponent) components.push_back(name);
    }
    // "args" is not among the required fields, since read takes an absent one as an empty array.
    const Json call = {
        {"type", "object"},
        {"required", {"target", "component", "op"}},
        {"properties",
         {{"target", Codec<Ref<GameObject>>::schema(defs)},
          {"component", {{"title", "type name"}, {"enum", components}}},
          {"op", {{"title", "operation name"}, {"type", "string"}}},
          {"args", {{"title", "arguments"}, {"type", "array"}}}}},
        {"additionalProperties", false}};
    defs["sceneEvent"] = {{"title", "scene event"}, {"type", "array"}, {"items", call}};
  }
  return {{"title", "scene event"}, {"$ref", "#/$defs/sceneEvent"}};
}

Json Codec<SceneEvent>::write(const SceneEvent& v) {
  Json out = Json::array();
  for (const SceneCall& call : v.calls) {
    Json args = Json::array();
    for (const Json& arg : call.args) args.push_back(writeArgument(arg));
    out.push_back({{"target", Codec<Ref<GameObject>>::write(call.target)},
                   {"component", call.component},
                   {"op", call.op},
                   {"args", args}});
  }
  return out;
}

bool Codec<SceneEvent>::equals(const SceneEvent& v, const Json& expected, ResolveContext& context) {
  SceneEvent other;
  // Both sides are compared in written form, so different spellings of one reference are equal:
  // "@Row" and "@Row[0]" that reach the same object are written with the same path. An expected
  // value that cannot be read is unequal.
  return read(expected, other, context) && write(other) == write(v);
}

void Codec<SceneEvent>::remap(SceneEvent& v, const CloneMap& map) {
  for (SceneCall& call : v.calls) {
    codecRemap(call.target, map);
    for (Json& arg : call.args) remapArgument(arg, map);
  }
}

}  // namespace esc

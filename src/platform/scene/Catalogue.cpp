/*
 * Builds two JSON documents from the type registry: a catalogue of the registered types and a
 * schema for scene files. Both walk the registered names and make a Specimen for each type they
 * describe, to read default values from a real component. Field schemas leave shared definitions
 * in a `defs` object passed down by reference, so the walk has to finish before the records are
 * listed or `defs` goes into the result.
 */
#include "platform/scene/Catalogue.h"

#include "platform/reflect/KindName.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

#include <iterator>
#include <string>

namespace esc {

namespace {

// Transform is let in by name, with or without a create function, because Specimen reads the one
// its object already has.
bool placeable(const TypeInfo& type) { return type.isComponent && (type.create || type.name == Transform::typeName); }

std::string kindOf(const TypeInfo& type) {
  if (!type.isComponent) return "class";
  return placeable(type) ? "component" : "abstract";
}


// A new component of a type, to read the values it is made with: on a detached object, which
// is never enabled, so no hook of the component runs. None for types that cannot be made.
class Specimen {
public:
  explicit Specimen(const TypeInfo& type) : object_(engine_.createDetached(type.name)) {
    if (type.name == Transform::typeName) {
      made_ = &object_.transform();
    } else if (type.isComponent && type.create) {
      made_ = &object_.addComponent(type);
    }
  }
  // The body runs before the members are destroyed, so the engine is still there to take the
  // object back.
  ~Specimen() { engine_.destroyDetached(object_); }
  Specimen(const Specimen&) = delete;
  Specimen& operator=(const Specimen&) = delete;

  const Component* get() const { return made_; }

private:
  // Must stay above object_: members are initialised in declaration order, and object_ is bound to
  // what this engine creates.
  Engine engine_;
  GameObject& object_;
  const Component* made_ = nullptr;
};

Json fieldsOf(const TypeInfo& type, Json& defs) {
  Json fields = Json::array();
  const Specimen specimen(type);
  for (const FieldInfo& field : type.fields) {
    // The schema leaves the records the field holds in `defs`, for the catalogue's records.
    field.schema(defs);
    Json entry = {{"name", field.name}, {"type", field.kind}, {"readOnly", !field.set}};
    // Abstract components and plain classes have no specimen, so their fields are listed without a
    // default.
    if (specimen.get()) entry["default"] = tidyFloats(field.get(*specimen.get()));
    fields.push_back(std::move(entry));
  }
  return fields;
}

Json operationsOf(const TypeInfo& type) {
  Json operations = Json::array();
  for (const OpInfo& op : type.ops) {
    Json parameters = Json::array();
    // Defaults belong to the last parameters: with three parameters and one default this is 2, so
    // only the third gets defaults[0]. The subtraction is unsigned, so there must not be more
    // defaults than parameters.
    const std::size_t firstDefault = op.paramKinds.size() - op.defaults.size();
    for (std::size_t i = 0; i < op.paramKinds.size(); ++i) {
      Json parameter = {{"type", op.paramKinds[i]}};
      if (i >= firstDefault) parameter["default"] = tidyFloats(op.defaults[i - firstDefault]);
      parameters.push_back(std::move(parameter));
    }
    Json entry = {{"name", op.name}, {"static", op.isStatic}, {"parameters", parameters}};
    if (!op.resultKind.empty()) entry["returns"] = op.resultKind;
    operations.push_back(std::move(entry));
  }
  return operations;
}

// The records the fields and parameters named, from the definitions their schemas left.
Json recordsIn(const Json& defs) {
  Json records = Json::array();
  for (const auto& [key, definition] : defs.items()) {
    if (!key.starts_with("record.")) continue;
    Json fields = Json::array();
    // The fields of "record.Foo" follow the list under "order.record.Foo". `defs` is const, so the
    // lookup cannot add a missing list: every record needs its partner key.
    for (const Json& name : defs["order." + key]) {
      const Json& property = definition["properties"][name.get<std::string>()];
      fields.push_back({{"name", name}, {"type", property["title"]}, {"default", property["default"]}});
    }
    records.push_back({{"name", key.substr(std::string_view("record.").size())}, {"fields", fields}});
  }
  return records;
}

Json vec3Schema() {
  // Dropped on return, so this suits only a schema that does not refer to definitions left here.
  Json defs;
  return schemaOf<glm::vec3>(defs);
}

Json objectSchema() {
  Json layers = Json::array();
  for (int layer = 0; layer < Layers::count; ++layer) {
    // Layers without a name are left out, so a file cannot choose them.
    if (!Layers::layerToName(layer).empty()) layers.push_back(std::string(Layers::layerToName(layer)));
  }
  // The two references resolve only if the caller stores "component" and "object" under the root's
  // "$defs"; the second makes children nest to any depth.
  return {{"title", "scene object"},
          {"type", "object"},
          {"required", {"name"}},
          {"properties",
           {{"name", {{"type", "string"}}},
            {"active", {{"type", "boolean"}, {"default", true}}},
            {"tag", {{"type", "string"}, {"default", "Untagged"}}},
            {"layer", {{"enum", layers}, {"default", "Default"}}},
            {"position", vec3Schema()},
            {"rotation", vec3Schema()},
            {"scale", vec3Schema()},
            {"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}}},
            {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
          {"additionalProperties", false}};
}

// One component entry: its type, its enabled flag and the fields a file may set.
Json componentEntrySchema(const TypeInfo& type, Json& defs) {
  // The type must be placeable: the specimen is dereferenced below without a null check.
  const Specimen specimen(type);
  Json fields = Json::object();
  for (const FieldInfo& field : type.fields) {
    // Skipped before its schema is asked for, so a record used only by read-only fields adds no
    // definition here, unlike in fieldsOf.
    if (!field.set) continue;
    Json property = field.schema(defs);
    property["default"] = tidyFloats(field.get(*specimen.get()));
    fields[field.name] = std::move(property);
  }
  return {{"title", type.name},
          {"type", "object"},
          {"properties",
           {{"type", {{"const", type.name}}},
            {"enabled", {{"type", "boolean"}, {"default", true}}},
            {"fields", {{"type", "object"}, {"properties", fields}, {"additionalProperties", false}}}}},
          {"additionalProperties", false}};
}

}  // namespace

Json componentCatalogue() {
  // Shared by all types: definitions are keyed by name, so a record used by several types is
  // listed once.
  Json defs = Json::object();
  Json types = Json::array();
  for (std::string_view name : TypeRegistry::global().names()) {
    const TypeInfo& type = *TypeRegistry::global().find(name);
    types.push_back(
        {{"name", type.name}, {"kind", kindOf(type)}, {"fields", fieldsOf(type, defs)}, {"operations", operationsOf(type)}});
  }
  return {{"types", types}, {"records", recordsIn(defs)}};
}

Json sceneFileSchema() {
  Json defs = Json::object();
  Json names = Json::array();
  Json choices = Json::array();
  for (std::string_view name : TypeRegistry::global().names()) {
    const TypeInfo* type = TypeRegistry::global().find(name);
    if (!placeable(*type)) continue;
    names.push_back(type->name);
    const std::string key = "component." + type->name;
    // The right side is evaluated first, so the records it adds are in `defs` before this key is
    // looked up.
    defs[key] = componentEntrySchema(*type, defs);
    // "required" matters inside the "if": without it, an entry with no type would meet every
    // condition and be held to every component's schema at once.
    choices.push_back({{"if", {{"required", {"type"}}, {"properties", {{"type", {{"const", type->name}}}}}}},
                       {"then", {{"$ref", "#/$defs/" + key}}}});
  }
  // The enum rejects unknown types, which would match none of the conditions and so go unchecked.
  defs["component"] = {{"title", "component"},
                       {"type", "object"},
                       {"required", {"type"}},
                       {"properties", {{"type", {{"enum", names}}}}},
                       {"allOf", choices}};
  defs["object"] = objectSchema();
  // The order lists are plain arrays for recordsIn, not schemas, so they must not reach "$defs".
  for (auto it = defs.begin(); it != defs.end();) it = it.key().starts_with("order.") ? defs.erase(it) : std::next(it);
  Json mixerParameter;
  // One variable serves as both scratch definitions and result; the assignment replaces whatever
  // the call left in it.
  mixerParameter = schemaOf<float>(mixerParameter);
  const Json mixer = {{"type", "object"},
                      {"properties",
                       {{"groups", {{"type", "array"}, {"items", {{"type", "string"}}}}},
                        {"params", {{"type", "object"}, {"additionalProperties", mixerParameter}}}}},
                      {"additionalProperties", false}};
  return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
          {"title", "Escapade scene file"},
          {"type", "object"},
          {"required", {"scene"}},
          {"properties",
           {{"scene", {{"type", "string"}, {"minLength", 1}}},
            {"buildIndex", {{"type", "integer"}, {"minimum", -1}, {"maximum", 2147483647}, {"default", -1}}},
            {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}},
            {"templates", {{"type", "object"}, {"additionalProperties", {{"$ref", "#/$defs/object"}}}}},
            {"mixers", {{"type", "object"}, {"additionalProperties", mixer}}}}},
          {"additionalProperties", false},
          {"$defs", defs}};
}

}  // namespace esc

#pragma once

#include "platform/json/JsonPrint.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/KindName.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

// The fields of a plain record (a struct that scene files write as a JSON object), declared
// once by the record's own `static void declare(Record<R>&)`; the record names itself in
// `static constexpr std::string_view typeName`, as components do, for the catalogue.
template <class R>
class Record {
public:
  struct Field {
    std::string name;
    std::function<Status(const Json&, R&, ResolveContext&)> read;
    std::function<Json(const R&)> write;
    std::function<bool(const R&, const Json&, ResolveContext&)> equals;
    std::function<void(R&, const CloneMap&)> remap;
    SchemaFn schema;
  };

  template <class M>
  Record& field(std::string name, M R::*member) {
    fields_.push_back(Field{
        std::move(name),
        [member](const Json& j, R& r, ResolveContext& c) { return Codec<M>::read(j, r.*member, c); },
        [member](const R& r) { return Codec<M>::write(r.*member); },
        [member](const R& r, const Json& j, ResolveContext& c) { return codecEquals(r.*member, j, c); },
        [member](R& r, const CloneMap& map) { codecRemap(r.*member, map); },
        &schemaOf<M>,
    });
    return *this;
  }

  const std::vector<Field>& fields() const { return fields_; }

  static const Record& get() {
    static const Record record = [] {
      Record r;
      R::declare(r);
      return r;
    }();
    return record;
  }

private:
  std::vector<Field> fields_;
};

template <class R>
concept DeclaredRecord = requires(Record<R>& r) { R::declare(r); };

// Each field's schema with the default a new record has. A record with a `typeName` is kept
// once in `defs`, as "#/$defs/record.NAME", and listed in the catalogue; JSON objects keep no
// order, so the declared order of its fields goes beside it, under "order.record.NAME" (the
// scene-file schema leaves that out). A record without a name is written out where it is used.
template <class R>
Json recordSchema(Json& defs) {
  auto body = [&defs](Json& order) -> Json {
    Json properties = Json::object();
    const R made{};
    for (const auto& field : Record<R>::get().fields()) {
      Json property = field.schema(defs);
      property["default"] = tidyFloats(field.write(made));
      properties[field.name] = std::move(property);
      order.push_back(field.name);
    }
    return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
  };
  Json order = Json::array();
  if constexpr (!requires { R::typeName; }) {
    return body(order);
  } else {
    const std::string key = "record." + std::string(R::typeName);
    if (!defs.contains(key)) {
      defs[key] = Json::object();  // a record that holds itself refers to the entry being made
      defs[key] = body(order);
      defs["order." + key] = std::move(order);
    }
    return {{"$ref", "#/$defs/" + key}};
  }
}

template <DeclaredRecord R>
struct Codec<R> {
  static int match(const Json& j) { return j.is_object() ? int(ArgMatch::Exact) : noMatch; }
  static Status read(const Json& j, R& out, ResolveContext& context) {
    if (!j.is_object()) return Error{"expected an object"};
    const auto& fields = Record<R>::get().fields();
    for (const auto& item : j.items()) {
      const std::string& key = item.key();
      auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == key; });
      if (field == fields.end()) return Error{"unknown field " + quotedForMessage(key)};
    }
    for (const auto& field : fields) {
      auto value = j.find(field.name);
      if (value == j.end()) continue;
      if (Status status = field.read(*value, out, context); !status) return Error{field.name + ": " + status.error()};
    }
    return {};
  }
  static Json write(const R& v) {
    Json out = Json::object();
    for (const auto& field : Record<R>::get().fields()) out[field.name] = field.write(v);
    return out;
  }
  // Compares the fields the expected object names, and only those.
  static bool equals(const R& v, const Json& expected, ResolveContext& context) {
    if (!expected.is_object()) return false;
    const auto& fields = Record<R>::get().fields();
    for (const auto& item : expected.items()) {
      const std::string& key = item.key();
      auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == key; });
      if (field == fields.end() || !field->equals(v, item.value(), context)) return false;
    }
    return true;
  }
  static void remap(R& v, const CloneMap& map) {
    for (const auto& field : Record<R>::get().fields()) field.remap(v, map);
  }
  static Json schema(Json& defs) { return recordSchema<R>(defs); }
};

// A record shared between its holders (a caller and the row that shows it see one object).
// A copy of a hierarchy gets its own record, as the editor's copies do.
template <DeclaredRecord R>
struct Codec<std::shared_ptr<R>> {
  static int match(const Json& j) { return (j.is_object() || j.is_null()) ? int(ArgMatch::Exact) : noMatch; }
  static Status read(const Json& j, std::shared_ptr<R>& out, ResolveContext& context) {
    if (j.is_null()) {
      out = nullptr;
      return {};
    }
    auto record = std::make_shared<R>();
    if (Status status = Codec<R>::read(j, *record, context); !status) return status;
    out = std::move(record);
    return {};
  }
  static Json write(const std::shared_ptr<R>& v) { return v ? Codec<R>::write(*v) : Json(nullptr); }
  static bool equals(const std::shared_ptr<R>& v, const Json& expected, ResolveContext& context) {
    if (expected.is_null()) return v == nullptr;
    return v && Codec<R>::equals(*v, expected, context);
  }
  static void remap(std::shared_ptr<R>& v, const CloneMap& map) {
    if (v) Codec<R>::remap(*v, map);
  }
  static std::shared_ptr<R> duplicate(const std::shared_ptr<R>& v) { return v ? std::make_shared<R>(*v) : nullptr; }
  static Json schema(Json& defs) { return {{"anyOf", {recordSchema<R>(defs), {{"type", "null"}}}}}; }
};

}  // namespace esc

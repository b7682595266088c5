#pragma once

#include "platform/core/Result.h"
#include "platform/reflect/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

class Component;
class ResolveContext;
class CloneMap;

// How well a value fits a parameter, for choosing among overloads.
enum class ArgMatch { No = 0, Converts = 1, Exact = 2 };

// The JSON Schema of a value's type (Codec.h).
using SchemaFn = Json (*)(Json& defs);

// The sum of the matches of every argument; noMatch when one of them does not fit.
constexpr int noMatch = -1;

// One editor-facing field (or a property over the component's state).
struct FieldInfo {
  std::string name;
  bool copied = true;  // false for views over other fields, such as a transform's world position
  bool readOnly = false;
  std::function<Json(const Component&)> get;
  std::function<Status(Component&, const Json&, ResolveContext&)> set;
  std::function<bool(const Component&, const Json&, ResolveContext&)> equals;
  std::function<void(const Component& from, Component& to, const CloneMap&)> copy;
  std::string kind;           // of the field's type, as kindName gives it
  SchemaFn schema = nullptr;  // of the field's type
};

// What a call of an operation gives back: its value (none from a void operation), or why it failed.
using OpResult = Result<std::optional<Json>>;

// One public operation, callable by name from scene events, buttons, delayed calls and scenarios.
struct OpInfo {
  std::string name;
  bool isStatic = false;
  std::size_t minArgs = 0;
  std::size_t maxArgs = 0;
  std::vector<std::string> paramKinds;  // each parameter's kind, as kindName gives it
  std::vector<Json> defaults;           // the values of the last maxArgs - minArgs parameters
  std::string resultKind;               // empty for an operation that returns nothing
  std::function<int(std::span<const Json>)> score;
  std::function<OpResult(Component*, std::span<const Json>, ResolveContext&)> invoke;

  // "(int, float = 1)": the argument forms the operation accepts.
  std::string signature() const;
};

// Everything the engine knows about a component class (or a class of static operations),
// built once from the class's own declaration.
struct TypeInfo {
  std::string name;
  bool isComponent = false;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component&)> isInstance;
  bool hasStart = true;
  bool hasFixedUpdate = false;
  bool hasUpdate = false;
  bool hasLateUpdate = false;
  bool hasLayout = false;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* field(std::string_view fieldName) const;
  bool hasOp(std::string_view opName) const;
  std::vector<std::string_view> fieldNames() const;
  std::vector<std::string_view> opNames() const;
  // The overload of `opName` that fits `args` best, never null. An error when none fits says
  // what would: the operations of a near name, or the argument forms of every overload.
  Result<const OpInfo*> chooseOp(std::string_view opName, std::span<const Json> args) const;
};

// The types that scene files, scenarios and templates may name. A name becomes known only
// through a library's register...Types(), never because code touched typeInfo<T>() first, so
// whether a file loads does not depend on what ran before. `Statics::resetAll` forgets them all.
class TypeRegistry {
public:
  static TypeRegistry& global();
  const TypeInfo* find(std::string_view name) const;
  // Every registered name, in the order they were registered; only the component types'.
  std::vector<std::string_view> names() const;
  std::vector<std::string_view> componentNames() const;
  // Makes `type` known by its name; registering the same type again changes nothing.
  void add(const TypeInfo& type);
  void clear() { types_.clear(); }

private:
  std::vector<const TypeInfo*> types_;
};

// Defined in Declaration.h; every component type is declared once, from its registration.
template <class T>
[[gnu::noinline, gnu::used]] const TypeInfo& typeInfo();

}  // namespace esc



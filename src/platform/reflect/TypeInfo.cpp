/*
 * Answers lookups by name over a type's fields and operations, picks the overload that suits a
 * call's arguments, and keeps the list of registered types. Lookups are linear scans in declared
 * or registered order. The registry holds pointers to type descriptions it does not own, and the
 * returned names are views into those descriptions, so both rely on the descriptions staying alive
 * and unchanged.
 */
#include "platform/reflect/TypeInfo.h"

#include "platform/core/Invariant.h"
#include "platform/core/Statics.h"
#include "platform/core/Suggest.h"
#include "platform/json/JsonPrint.h"

#include <algorithm>

namespace esc {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

bool TypeInfo::hasOp(std::string_view opName) const {
  return std::any_of(ops.begin(), ops.end(), [&](const OpInfo& op) { return op.name == opName; });
}

std::vector<std::string_view> TypeInfo::fieldNames() const {
  std::vector<std::string_view> names;
  for (const FieldInfo& f : fields) names.push_back(f.name);
  return names;
}

// Overloads share a name, so each name is listed once, at its first declaration.
std::vector<std::string_view> TypeInfo::opNames() const {
  std::vector<std::string_view> names;
  for (const OpInfo& op : ops) {
    if (std::find(names.begin(), names.end(), op.name) == names.end()) names.push_back(op.name);
  }
  return names;
}

std::string OpInfo::signature() const {
  std::string text = "(";
  for (std::size_t i = 0; i < paramKinds.size(); ++i) {
    text += (i ? ", " : "") + paramKinds[i];
    // The defaults belong to the last parameters, so they are indexed from minArgs. With minArgs 1
    // and defaults {1}, parameter 0 gets none and parameter 1 takes defaults[0], giving "(int,
    // float = 1)". The first test must stay first, since the unsigned subtraction would wrap below
    // minArgs.
    if (i >= minArgs && i - minArgs < defaults.size()) text += " = " + valueForMessage(defaults[i - minArgs]);
  }
  return text + ")";
}

Result<const OpInfo*> TypeInfo::chooseOp(std::string_view opName, std::span<const Json> args) const {
  const OpInfo* best = nullptr;
  int bestScore = -1;
  bool named = false;
  for (const OpInfo& op : ops) {
    if (op.name != opName) continue;
    named = true;
    if (args.size() < op.minArgs || args.size() > op.maxArgs) continue;
    const int fit = op.score(args);
    if (fit == noMatch) continue;
    // Exact fits score higher; then the overload that needs no defaults; then the first declared.
    const int score = fit * 2 + (args.size() == op.maxArgs ? 1 : 0);
    // For one exact int (fit 2), an overload (int) scores 5 and (int, float = 1) scores 4.
    // Doubling the fit keeps the bonus of 1 from outweighing a better match. The strict comparison
    // leaves a tie with the earlier overload.
    if (score > bestScore) {
      best = &op;
      bestScore = score;
    }
  }
  if (best) return best;
  const std::string member = name + "." + std::string(opName);
  // An unknown name and a known name with unsuitable arguments are told apart here, so the message
  // suggests either a near name or the accepted forms.
  if (!named) return Error{name + " has no operation " + quotedForMessage(opName) + didYouMean(opName, opNames())};
  std::string given;
  for (const Json& arg : args) given += (given.empty() ? "" : ", ") + valueForMessage(arg);
  std::string accepted;
  for (const OpInfo& op : ops) {
    if (op.name == opName) accepted += (accepted.empty() ? "" : " or ") + member + op.signature();
  }
  return Error{member + " takes no such arguments: given (" + given + "); it accepts " + accepted};
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry& registry = [] () -> TypeRegistry& {
    static TypeRegistry instance;
    // Runs once, with the first call. The reset empties the registry without destroying it, so
    // references to it stay valid.
    Statics::registerReset([] { instance.clear(); });
    return instance;
  }();
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const TypeInfo* type : types_) {
    if (type->name == name) return type;
  }
  return nullptr;
}

std::vector<std::string_view> TypeRegistry::names() const {
  std::vector<std::string_view> all;
  for (const TypeInfo* type : types_) all.push_back(type->name);
  return all;
}

std::vector<std::string_view> TypeRegistry::componentNames() const {
  std::vector<std::string_view> components;
  for (const TypeInfo* type : types_) {
    if (type->isComponent) components.push_back(type->name);
  }
  return components;
}

void TypeRegistry::add(const TypeInfo& type) {
  const TypeInfo* known = find(type.name);
  // Two classes under one name would make scene files ambiguous: the first one keeps it.
  if (!invariant(!known || known == &type) || known) return;
  // Only the address is kept, so the description must outlive its registration.
  types_.push_back(&type);
}

}  // namespace esc

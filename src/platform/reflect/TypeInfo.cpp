#include "platform/reflect/TypeInfo.h"

#include "platform/core/Invariant.h"
#include "platform/core/Statics.h"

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
    if (score > bestScore) {
      best = &op;
      bestScore = score;
    }
  }
  if (!best) {
    return Error{named ? name + "." + std::string(opName) + " takes no such arguments"
                       : name + " has no operation \"" + std::string(opName) + "\""};
  }
  return best;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry& registry = [] () -> TypeRegistry& {
    static TypeRegistry instance;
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

void TypeRegistry::add(const TypeInfo& type) {
  const TypeInfo* known = find(type.name);
  // Two classes under one name would make scene files ambiguous: the first one keeps it.
  if (!invariant(!known || known == &type) || known) return;
  types_.push_back(&type);
}

}  // namespace esc

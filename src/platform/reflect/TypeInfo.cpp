#include "platform/reflect/TypeInfo.h"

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

const OpInfo* TypeInfo::chooseOp(std::string_view opName, std::span<const Json> args, std::string& error) const {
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
    error = named ? name + "." + std::string(opName) + " takes no such arguments"
                  : name + " has no operation \"" + std::string(opName) + "\"";
  }
  return best;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const auto& type : types_) {
    if (type->name == name) return type.get();
  }
  return nullptr;
}

TypeInfo& TypeRegistry::add(std::string name) {
  types_.push_back(std::make_unique<TypeInfo>());
  types_.back()->name = std::move(name);
  return *types_.back();
}

}  // namespace esc

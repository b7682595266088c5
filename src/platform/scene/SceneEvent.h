#pragma once

#include "platform/core/Ref.h"
#include "platform/reflect/Codec.h"

#include <string>
#include <vector>

namespace esc {

class Engine;

// One call of a scene event: an operation of a component on a target object, with arguments
// whose references were resolved when the event was loaded.
struct SceneCall {
  Ref<GameObject> target;
  std::string component;
  std::string op;
  std::vector<Json> args;
};

// What a button click or a delayed event runs: its calls, in order.
struct SceneEvent {
  std::vector<SceneCall> calls;

  // A call whose target or component has gone is skipped with an error line.
  void invoke(Engine& engine) const;
  bool empty() const { return calls.empty(); }
};

template <>
struct Codec<SceneEvent> {
  static int match(const Json& j) { return j.is_array() ? int(ArgMatch::Converts) : noMatch; }
  static Status read(const Json& j, SceneEvent& out, ResolveContext& context);
  static Json write(const SceneEvent& v);
  // Equal when both name the same calls on the same targets with the same arguments.
  static bool equals(const SceneEvent& v, const Json& expected, ResolveContext& context);
  static void remap(SceneEvent& v, const CloneMap& map);
  static Json schema(Json& defs);
};

}  // namespace esc

#pragma once

#include "platform/reflect/ResolveContext.h"

namespace esc {

class Engine;

// Resolves references against what is loaded now: "@Path" over every loaded scene and
// "template:Name" over the templates of the registered scene files, the active scene's first.
class EngineContext final : public ResolveContext {
public:
  explicit EngineContext(Engine& engine) : engine_(engine) {}
  GameObject* findObject(std::string_view path) override;
  GameObject* findTemplate(std::string_view name) override;
  Assets& assets() override;

private:
  Engine& engine_;
};

}  // namespace esc

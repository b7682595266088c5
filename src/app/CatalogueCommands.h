#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace esc {

// `escapade components [--json | --markdown]`: every registered type with its fields and
// operations, as text, as JSON, or as the reference page docs/components.md.
int runComponents(const std::vector<std::string>& args, std::ostream& out);

// `escapade schema`: the JSON Schema of scene files.
int runSchema(const std::vector<std::string>& args, std::ostream& out);

}  // namespace esc

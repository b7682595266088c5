#pragma once

#include "platform/reflect/Json.h"

namespace esc {

// The catalogue of every registered type, read from the declarations alone:
//   {"types": [{"name", "kind", "fields": [{"name", "type", "default", "readOnly"}],
//               "operations": [{"name", "static", "parameters": [{"type", "default"}], "returns"}]}],
//    "records": [{"name", "fields": [{"name", "type", "default"}]}]}
// "kind" is "component" (placeable in scene files), "abstract" (a base whose fields and
// operations its kinds share) or "class" (static operations only). A field's "default" is the
// value a new component is made with; a parameter's "default" is there only when it has one.
Json componentCatalogue();

// A JSON Schema (draft 2020-12) of scene files with every registered component type and the
// fields a scene file may set.
Json sceneFileSchema();

}  // namespace esc

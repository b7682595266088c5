#pragma once

#include "platform/graphics/RenderSnapshot.h"

namespace esc {

class Engine;

// Fills `out` from the loaded scenes in one walk from the roots: each object's world matrix is
// its parent's times its own local one, so nothing walks back up to the root. Inactive objects
// and disabled components are left out.
void buildSnapshot(Engine& engine, RenderSnapshot& out);

}  // namespace esc

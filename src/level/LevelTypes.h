#pragma once

namespace esc {

// Declares the level mechanics' component types.
void registerLevelTypes();

}  // namespace esc

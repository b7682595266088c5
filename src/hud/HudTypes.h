#pragma once

namespace esc {

// Declares the heads-up display's component types.
void registerHudTypes();

}  // namespace esc

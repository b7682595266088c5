#pragma once

namespace esc {

// Declares every built-in component type, so that scene files and scenarios can name them.
void registerPlatformTypes();

// One per folder of built-in components.
void registerUiTypes();
void registerDeviceTypes();
void registerKitTypes();
void registerGraphicsTypes();

}  // namespace esc

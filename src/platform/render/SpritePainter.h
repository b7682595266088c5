#pragma once

#include "platform/image/Texture.h"

#include <optional>
#include <string_view>

namespace esc {

// The interface's pictures, painted at start instead of shipped as files: key caps with their
// letters, crosshair shapes, task and notification icons, waypoint arrows and diamonds, the
// compass strip, panels, the slider's knob, the touch controls' stick, knob and jump button,
// and the turned phone of the turn-your-phone request. White shapes are meant to be tinted by the
// image's colour. Premultiplied alpha, rows top to bottom. Nothing for a name it does not know.
std::optional<Texture> paintSprite(std::string_view name);

// Sheets that <sprite=N> tags draw from hold square pictures side by side: picture N is the
// square at N × height from the left.
inline constexpr int keySheetCells = 10;

}  // namespace esc

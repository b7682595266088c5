#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Color.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

namespace esc {

template <class R>
class Record;

// How one waypoint shows on the HUD. The caller owns it; the waypoint's views hold the same
// record and re-read it every frame, so a change shows at once and two waypoints may share it.
struct WaypointMarkerProperties {
  static constexpr std::string_view typeName = "WaypointMarkerProperties";
  static void declare(Record<WaypointMarkerProperties>& r);

  // The views' opacity at a distance: 0 up to HideWhenCloseDistance, 1 from the end of the
  // fade band above it, unclamped in between; always 1 when fading is off.
  float opacityAt(float distance) const;

  std::string Title = "Title";
  glm::vec3 PostionOffset{0, 0, 0};  // for the screen marker and its distance only
  glm::vec2 UIOffsetFromEdge{70, 100};  // pixels kept from the left/right (x) and bottom/top (y) edges
  float HideWhenCloseDistance = 0;  // 0 or less: no fading
  float HideFadingSmoothing = 1;  // the fade band's width, used within [0.1, 10]
  bool showOnScreen = true;
  Sprite onScreenImage;  // also the compass icon
  Color onScreenImageColor = Color::white();
  float onScreenSize = 1;  // × 100 pixels on screen, × 25 on the compass
  float onScreenRotation = 0;  // degrees, counter-clockwise
  bool showOffScreen = true;
  Sprite offScreenImage;
  Color offScreenImageColor = Color::white();
  float offScreenSize = 1;  // × 100 pixels
  float offScreenRotation = 0;  // degrees, counter-clockwise, on top of the turn toward the target
  bool rotateToTarget = true;
  FontRef fontPreset;
  bool showDistanceOnScreen = true;
  bool showDistanceOffScreen = false;
  Color distanceTextColor = Color::white();
  bool showTitleOnScreen = true;
  bool showTitleOffScreen = false;
  Color titleTextColor = Color::white();
  bool ShowAsWorldMarker = true;
  bool ShowAsCompassMarker = true;
};

// A distance as the markers print it: whole metres, "12m".
std::string metresText(float distance);

// x held within [lo, hi], lo winning when the range is empty (a view wider than the room).
inline float clampLowFirst(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

}  // namespace esc

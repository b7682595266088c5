/*
 * Registers the waypoint record's fields by name and works out the two values its views derive
 * from distance: their opacity and the printed metres.
 */
#include "hud/WaypointMarkerProperties.h"

#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace esc {

namespace {

// Bounds on the fade band's width. The lower one keeps the remapped range from shrinking to zero
// width, even for a zero or negative smoothing.
constexpr float minFadeBand = 0.1f;
constexpr float maxFadeBand = 10;

}  // namespace

void WaypointMarkerProperties::declare(Record<WaypointMarkerProperties>& r) {
  using W = WaypointMarkerProperties;
  r.field("Title", &W::Title)
      .field("PostionOffset", &W::PostionOffset)
      .field("UIOffsetFromEdge", &W::UIOffsetFromEdge)
      .field("HideWhenCloseDistance", &W::HideWhenCloseDistance)
      .field("HideFadingSmoothing", &W::HideFadingSmoothing)
      .field("showOnScreen", &W::showOnScreen)
      .field("onScreenImage", &W::onScreenImage)
      .field("onScreenImageColor", &W::onScreenImageColor)
      .field("onScreenSize", &W::onScreenSize)
      .field("onScreenRotation", &W::onScreenRotation)
      .field("showOffScreen", &W::showOffScreen)
      .field("offScreenImage", &W::offScreenImage)
      .field("offScreenImageColor", &W::offScreenImageColor)
      .field("offScreenSize", &W::offScreenSize)
      .field("offScreenRotation", &W::offScreenRotation)
      .field("rotateToTarget", &W::rotateToTarget)
      .field("fontPreset", &W::fontPreset)
      .field("showDistanceOnScreen", &W::showDistanceOnScreen)
      .field("showDistanceOffScreen", &W::showDistanceOffScreen)
      .field("distanceTextColor", &W::distanceTextColor)
      .field("showTitleOnScreen", &W::showTitleOnScreen)
      .field("showTitleOffScreen", &W::showTitleOffScreen)
      .field("titleTextColor", &W::titleTextColor)
      .field("ShowAsWorldMarker", &W::ShowAsWorldMarker)
      .field("ShowAsCompassMarker", &W::ShowAsCompassMarker);
}

float WaypointMarkerProperties::opacityAt(float distance) const {
  const float close = HideWhenCloseDistance;
  // Fading is off, so the remap is skipped and the marker stays opaque at distance 0 too.
  if (close <= 0) return 1;
  const float band = std::clamp(HideFadingSmoothing, minFadeBand, maxFadeBand);
  // With a close distance of 5 and a smoothing of 1, opacity is 0 at 5 and 1 at 6. A smoothing of
  // 50 is cut to 10, so the band then ends at 15.
  return TrelvoHudManager::RemapValue(distance, close, close + band, 0, 1);
}

std::string metresText(float distance) {
  char text[64];
  // std::round takes halves away from zero, so 12.5 prints as "13m"; the format alone could round
  // it to the even 12. The largest finite float has 39 digits, which fits the buffer.
  std::snprintf(text, sizeof text, "%.0fm", std::round(static_cast<double>(distance)));
  return text;
}

}  // namespace esc

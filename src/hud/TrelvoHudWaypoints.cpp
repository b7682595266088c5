/*
 * Creates and removes waypoints, switches the compass and computes the signed angle between two
 * directions. Each way of creating a waypoint ends in the overload that takes a properties record,
 * which also gives the marker its links to the waypoint and compass panels.
 */
#include "hud/CompassPanelManager.h"
#include "hud/PanelForwarding.h"
#include "hud/TrelvoHudManager.h"
#include "hud/WaypointMarkerProperties.h"
#include "hud/WaypointPanelManager.h"
#include "hud/WaypointWorldMarker.h"
#include "platform/reflect/Declaration.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace esc {

namespace {

using enum Activation;
using Looks = std::shared_ptr<WaypointMarkerProperties>;

constexpr float degreesPerRadian = 57.29578f;
constexpr float parallelBelow = 1e-15f;

float squaredLength(glm::vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

}  // namespace

void TrelvoHudManager::declareWaypointOperations(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
  d.op("CreateWaypoint", static_cast<WaypointWorldMarker* (H::*)(glm::vec3)>(&H::CreateWaypoint))
      .op("CreateWaypoint", static_cast<WaypointWorldMarker* (H::*)(Looks, glm::vec3)>(&H::CreateWaypoint))
      .op("CreateWaypoint", static_cast<WaypointWorldMarker* (H::*)(WaypointWorldMarker*, glm::vec3)>(&H::CreateWaypoint))
      .op("RemoveAllWaypoints", &H::RemoveAllWaypoints)
      .op("ShowCompass", &H::ShowCompass, hudDefault::showCompass)
      .staticOp("GetAngle", &H::GetAngle);
}

WaypointWorldMarker* TrelvoHudManager::CreateWaypoint(glm::vec3 position) {
  // A new record per call, so changing this waypoint's look leaves others alone.
  return CreateWaypoint(std::make_shared<WaypointMarkerProperties>(), position);
}

WaypointWorldMarker* TrelvoHudManager::CreateWaypoint(std::shared_ptr<WaypointMarkerProperties> properties,
                                                      glm::vec3 position) {
  return forwardTo<never>(waypointPanelManager, [&](WaypointPanelManager& panel) {
    WaypointWorldMarker* marker = panel.CreateWaypoint(std::move(properties), position);
    // Set only after the panel has made the marker, which is used here without a null check;
    // CreateWaypoint on the panel must therefore return one.
    marker->waypointPanelManager = waypointPanelManager;
    marker->compassPanelManager = compassPanelManager;
    return marker;
  });
}

// The new waypoint shares the given one's record.
WaypointWorldMarker* TrelvoHudManager::CreateWaypoint(WaypointWorldMarker* marker, glm::vec3 position) {
  // A null marker has no record to share, so nothing is created and null is returned.
  return marker ? CreateWaypoint(marker->WaypointProperties, position) : nullptr;
}

void TrelvoHudManager::RemoveAllWaypoints() { forwardTo<never>(waypointPanelManager, &WaypointPanelManager::RemoveAll); }

void TrelvoHudManager::ShowCompass(bool show) {
  forwardTo<never>(compassPanelManager, [&](CompassPanelManager& panel) { panel.gameObject().setActive(show); });
}

// In single precision but for the arccos, as the markers' bearings have always been figured.
float TrelvoHudManager::GetAngle(glm::vec3 a1, glm::vec3 a2, glm::vec3 n) {
  // Product of the two lengths, from one square root. Below parallelBelow the division is skipped
  // and the angle stays 0, which covers zero vectors.
  const float m = static_cast<float>(std::sqrt(static_cast<double>(squaredLength(a1) * squaredLength(a2))));
  float angle = 0;
  if (m >= parallelBelow) {
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(a1, a2) / m, -1.0f, 1.0f);
    angle = static_cast<float>(std::acos(static_cast<double>(cosine))) * degreesPerRadian;
  }
  const glm::vec3 c(a1.y * a2.z - a1.z * a2.y, a1.z * a2.x - a1.x * a2.z, a1.x * a2.y - a1.y * a2.x);
  // The cross product's side of n gives the sign. From (1,0,0) to (0,1,0) with n (0,0,1), c is
  // (0,0,1) and the result is 90; swapping the two gives -90. Opposite vectors have a zero cross
  // product and come out positive, at 180.
  return glm::dot(n, c) >= 0 ? angle : -angle;
}

}  // namespace esc

#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace esc {

template <class T>
class Declaration;
class Transform;
class WaypointMarkerUI;
class WaypointWorldMarker;
struct WaypointMarkerProperties;

// The HUD's screen-marker panel: makes waypoints, keeps the list of those registered, and
// makes their screen markers.
class WaypointPanelManager : public Component {
public:
  static constexpr std::string_view typeName = "WaypointPanelManager";
  static void declare(Declaration<WaypointPanelManager>& d);

  // A new root object "Waypoint" at worldPos; it registers itself when it starts. No record
  // gives it a new one with the standard looks.
  WaypointWorldMarker* CreateWaypoint(std::shared_ptr<WaypointMarkerProperties> properties, glm::vec3 worldPos);
  void AddMarker(WaypointWorldMarker* marker);
  void removeMarker(WaypointWorldMarker* m);
  WaypointMarkerUI* CreateWaypointUI(WaypointWorldMarker* marker);
  // Each waypoint goes at the end of the frame and then leaves the list by itself.
  void RemoveAll();

  Ref<WaypointMarkerUI> uiTemplate;
  Ref<Transform> uiParent;
  std::vector<Ref<WaypointWorldMarker>> allMarkers;
};

}  // namespace esc

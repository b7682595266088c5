#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <memory>

namespace esc {

template <class T>
class Declaration;
class CompassPanelManager;
class CompassWaypointUI;
class WaypointMarkerUI;
class WaypointPanelManager;
struct WaypointMarkerProperties;

// A waypoint: its object's position is the point in the world. It registers with the HUD's
// screen-marker panel when it starts, keeps one view on each panel its record asks for, and
// leaves the panel's list when it is destroyed.
class WaypointWorldMarker : public Component {
public:
  static constexpr std::string_view typeName = "WaypointWorldMarker";
  static void declare(Declaration<WaypointWorldMarker>& d);

  void start() override;
  void update() override;
  void onDestroy() override;

  std::shared_ptr<WaypointMarkerProperties> WaypointProperties;
  Ref<WaypointPanelManager> waypointPanelManager;
  Ref<CompassPanelManager> compassPanelManager;
  Ref<WaypointMarkerUI> markerUI;
  Ref<CompassWaypointUI> compassUI;

private:
  void takePanelsFromHud();
};

}  // namespace esc

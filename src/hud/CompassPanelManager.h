#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class Camera;
class CompassWaypointUI;
class RectTransform;
class WaypointWorldMarker;

// The compass strip: two copies side by side, scrolled with the camera's heading so that the
// bar always shows a seamless strip; the width of Compass1 stands for 360 degrees.
class CompassPanelManager : public Component {
public:
  static constexpr std::string_view typeName = "CompassPanelManager";
  static void declare(Declaration<CompassPanelManager>& d);

  CompassWaypointUI* CreateUI(WaypointWorldMarker* marker);

  void start() override;
  void lateUpdate() override;

  Ref<CompassWaypointUI> uiTemplate;
  Ref<RectTransform> compassMarkerParent;
  Ref<RectTransform> Compass1;
  Ref<RectTransform> Compass2;
  // The HUD's camera when the panel starts; a camera gone with its scene is replaced by the
  // HUD's camera of the new one.
  Ref<Camera> cam;
};

}  // namespace esc

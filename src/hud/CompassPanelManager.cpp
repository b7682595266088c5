/*
 * Scrolls two strip images according to the camera's yaw and creates the waypoint markers that sit
 * on the bar. CreateUI hands each new marker its waypoint, the bar and the first strip, and from
 * then on the marker positions itself.
 */
#include "hud/CompassPanelManager.h"

#include "hud/CompassWaypointUI.h"
#include "hud/TrelvoHudManager.h"
#include "hud/WaypointWorldMarker.h"
#include "platform/camera/Camera.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace esc {

void CompassPanelManager::declare(Declaration<CompassPanelManager>& d) {
  using C = CompassPanelManager;
  d.field("uiTemplate", &C::uiTemplate)
      .field("compassMarkerParent", &C::compassMarkerParent)
      .field("Compass1", &C::Compass1)
      .field("Compass2", &C::Compass2)
      .field("cam", &C::cam)
      .op("CreateUI", &C::CreateUI);
}

CompassWaypointUI* CompassPanelManager::CreateUI(WaypointWorldMarker* marker) {
  const CompassWaypointUI* original = uiTemplate.get();
  if (!original) return nullptr;
  // Without a marker parent the copies go under the panel's own transform.
  Transform* parent = compassMarkerParent ? &compassMarkerParent->transform() : &transform();
  CompassWaypointUI* view = engine().instantiate(*original, parent);
  if (!view) return nullptr;
  view->worldMarker = marker;
  view->parentRect = compassMarkerParent;
  view->compass = Compass1;
  return view;
}

void CompassPanelManager::start() { cam = hudCamera(); }

void CompassPanelManager::lateUpdate() {
  if (!cam) cam = hudCamera();
  const Camera* camera = cam.get();
  RectTransform* first = Compass1.get();
  if (!camera || !first) return;
  // fmod keeps the sign of its input, so a yaw of -90 stays -90 here and the next line turns it
  // into 270.
  float yaw = std::fmod(camera->transform().eulerAngles().y, 360.0f);
  if (yaw < 0) yaw += 360;
  const float r = TrelvoHudManager::RemapValue(yaw, 0, 360, -180, 180);
  const float o = r / 360 * first->width();
  first->anchoredPosition = {o, 0};
  if (RectTransform* second = Compass2.get()) {
    // The second strip goes on the side the first has moved away from. With both 720 wide and r at
    // 90, the first sits at 180 and the second at -540; at r = -90 they sit at -180 and 540.
    second->anchoredPosition = {r > 0 ? o - second->width() : o + second->width(), 0};
  }
}

}  // namespace esc

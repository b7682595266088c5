/*
 * Keeps one compass marker in step with its waypoint. start collects the components on its own
 * object; lateUpdate then measures the offset from camera to waypoint and derives position, icon,
 * distance text and opacity from it. The marker removes itself once its waypoint is gone, so
 * whoever created it need not clean up.
 */
#include "hud/CompassWaypointUI.h"

#include "hud/TrelvoHudManager.h"
#include "hud/WaypointMarkerProperties.h"
#include "hud/WaypointWorldMarker.h"
#include "platform/camera/Camera.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <glm/geometric.hpp>

namespace esc {

namespace {

constexpr float iconPixels = 25;
constexpr float degreesPerStrip = 90;

}  // namespace

void CompassWaypointUI::declare(Declaration<CompassWaypointUI>& d) {
  using C = CompassWaypointUI;
  d.field("worldMarker", &C::worldMarker)
      .field("Icon", &C::Icon)
      .field("DistanceText", &C::DistanceText)
      .field("parentRect", &C::parentRect)
      .field("compass", &C::compass)
      .field("myRectTr", &C::myRectTr)
      .field("cam", &C::cam)
      .field("canvasGroup", &C::canvasGroup);
}

void CompassWaypointUI::start() {
  myRectTr = &RectTransform::on(gameObject());
  cam = hudCamera();
  canvasGroup = gameObject().getComponent<CanvasGroup>();
}

void CompassWaypointUI::lateUpdate() {
  const WaypointWorldMarker* waypoint = worldMarker.get();
  if (!waypoint) {
    engine().destroy(gameObject());
    return;
  }
  if (!cam) cam = hudCamera();
  const WaypointMarkerProperties* p = waypoint->WaypointProperties.get();
  const Camera* camera = cam.get();
  // Without properties or a camera the marker keeps its last look and position for this frame.
  if (!p || !camera) return;

  const glm::vec3 offset = waypoint->transform().position() - camera->transform().position();
  const float distance = glm::length(offset);
  // A camera standing on the waypoint would mean dividing by zero, so the direction becomes the
  // zero vector instead.
  const glm::vec3 u = distance > 1e-5f ? offset / distance : glm::vec3(0);
  const glm::vec3 f = camera->transform().forward();
  // Heights are zeroed on both vectors so that looking up or down does not move the marker.
  const float bearing = TrelvoHudManager::GetAngle({f.x, 0, f.z}, {u.x, 0, u.z}, {0, 1, 0});

  if (RectTransform* own = myRectTr.get()) {
    const float stripWidth = compass ? compass->width() : 0;
    const float barHalf = parentRect ? parentRect->width() / 2 : 0;
    // For a bearing of 45, a strip 400 wide, a bar 300 wide and a marker 20 wide, 200 is held to
    // the limit of 130. A marker wider than half the bar makes the low limit exceed the high one,
    // a case std::clamp leaves undefined.
    const float x = clampLowFirst(bearing / degreesPerStrip * stripWidth, own->width() - barHalf, barHalf - own->width());
    own->anchoredPosition.x = x;
  }
  if (Image* icon = Icon.get()) {
    if (!TrelvoHudManager::CheckIfMissingOrNull(p->onScreenImage)) icon->sprite = p->onScreenImage;
    RectTransform::on(icon->gameObject()).sizeDelta = glm::vec2(p->onScreenSize * iconPixels);
    icon->color = p->onScreenImageColor;
  }
  if (TextLabel* text = DistanceText.get()) {
    if (p->fontPreset) text->font = p->fontPreset;
    text->color = p->distanceTextColor;
    const std::string shown = metresText(distance);
    // The text is compared first so that an unchanged distance does not set the label again every
    // frame.
    if (text->text() != shown) text->setText(shown);
  }
  if (CanvasGroup* group = canvasGroup.get()) group->setAlpha(p->opacityAt(distance));
}

}  // namespace esc

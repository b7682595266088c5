#include "hud/WaypointMarkerUI.h"

#include "hud/TrelvoHudManager.h"
#include "hud/WaypointMarkerProperties.h"
#include "hud/WaypointWorldMarker.h"
#include "platform/camera/Camera.h"
#include "platform/core/Rotation.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace esc {

namespace {

constexpr float imagePixels = 100;
const glm::vec3 screenNormal{0, 0, 1};

void setActive(const Ref<Image>& image, bool active) {
  if (Image* set = image.get()) set->gameObject().setActive(active);
}

// The image's sprite, tint and square size; a missing sprite keeps the one it has.
void dress(Image& image, const Sprite& sprite, Color color, float size) {
  if (!TrelvoHudManager::CheckIfMissingOrNull(sprite)) image.sprite = sprite;
  image.color = color;
  RectTransform::on(image.gameObject()).sizeDelta = {size, size};
}

// The text is only written when it changed, so a steady marker allocates nothing per frame.
void label(const Ref<TextLabel>& text, bool shown, const FontRef& font, Color color, const std::string& content) {
  TextLabel* set = text.get();
  if (!set) return;
  if (font) set->font = font;
  set->color = color;
  set->gameObject().setActive(shown);
  if (shown && set->text() != content) set->setText(content);
}

}  // namespace

void WaypointMarkerUI::declare(Declaration<WaypointMarkerUI>& d) {
  using W = WaypointMarkerUI;
  d.field("onScreenImage", &W::onScreenImage)
      .field("offScreenImage", &W::offScreenImage)
      .field("offScreenParent", &W::offScreenParent)
      .field("titleText", &W::titleText)
      .field("distanceText", &W::distanceText)
      .field("worldMarker", &W::worldMarker)
      .field("rectT", &W::rectT)
      .field("canvasGroup", &W::canvasGroup)
      .op("SetMarker", &W::SetMarker);
}

void WaypointMarkerUI::SetMarker(WaypointWorldMarker* marker) { worldMarker = marker; }

void WaypointMarkerUI::start() {
  rectT = &RectTransform::on(gameObject());
  canvasGroup = gameObject().getComponent<CanvasGroup>();
}

void WaypointMarkerUI::lateUpdate() {
  const WaypointWorldMarker* waypoint = worldMarker.get();
  if (!waypoint) {
    engine().destroy(gameObject());
    return;
  }
  const WaypointMarkerProperties* p = waypoint->WaypointProperties.get();
  // The HUD's camera anew every frame, so SetMainCamera takes effect at once.
  const Camera* camera = hudCamera();
  if (!p || !camera) return;

  const Screen& screen = engine().screen();
  // The margin and the marker's size in pixels, as its canvas draws them at this screen size;
  // a marker that is a canvas of its own counts its units as pixels.
  const std::optional<UiRect> placed = isCanvas(gameObject()) ? std::nullopt : screenRect(gameObject(), screen);
  const float pixelsPerUnit = placed ? placed->pixelsPerUnit() : 1;
  const glm::vec2 edge = p->UIOffsetFromEdge * pixelsPerUnit;
  const glm::vec2 size = !rectT ? glm::vec2(0) : placed ? placed->pixelSize() : rectT->sizeDelta;
  const auto W = static_cast<float>(screen.width);
  const auto H = static_cast<float>(screen.height);

  const glm::vec3 target = waypoint->transform().position() + p->PostionOffset;
  const glm::vec3 projected = camera->worldToScreenPoint(target);
  glm::vec2 s(projected);
  const glm::vec3 toTarget = target - camera->transform().position();
  const bool behind = glm::dot(toTarget, camera->transform().forward()) < 0;

  const float minX = edge.x + size.x / 2;
  const float maxX = W - minX;
  const float minY = edge.y + size.y / 2;
  const float maxY = H - minY;
  // Behind the camera the projection is mirrored: a target right of the view falls left.
  if (behind) s.x = s.x < static_cast<float>(screen.width / 2) ? maxX : minX;
  const bool outX = s.x > W - edge.x || s.x < 0;
  const bool outY = s.y > H - edge.y || s.y < 0;
  const bool offScreen = outX || outY || behind;

  if (offScreen) {
    setActive(onScreenImage, false);
    Transform* holder = offScreenParent.get();
    if (holder) {
      holder->gameObject().setActive(p->showOffScreen);
      float roll = 0;
      if (p->showOffScreen && p->rotateToTarget) {
        // From where the last frame left the holder toward the target's own projection.
        const glm::vec2 toward = glm::vec2(projected) - glm::vec2(holder->position());
        if (toward != glm::vec2(0)) roll = glm::degrees(std::atan2(-toward.x, toward.y));
        if (behind) roll += 180;
      }
      holder->setRotation(angleAxis(roll + p->offScreenRotation, screenNormal));
    }
    if (Image* arrow = offScreenImage.get()) {
      dress(*arrow, p->offScreenImage, p->offScreenImageColor, p->offScreenSize * imagePixels);
    }
  } else {
    setActive(onScreenImage, p->showOnScreen);
    if (Transform* holder = offScreenParent.get()) holder->gameObject().setActive(false);
    if (Image* image = onScreenImage.get()) {
      image->transform().setRotation(angleAxis(p->onScreenRotation, screenNormal));
      dress(*image, p->onScreenImage, p->onScreenImageColor, p->onScreenSize * imagePixels);
    }
  }

  // The Transform holds the pixel too: scripts read a screen marker's position from it.
  const glm::vec2 pixel(clampLowFirst(s.x, minX, maxX), clampLowFirst(s.y, minY, maxY));
  if (RectTransform* rect = rectT.get()) placePivotAt(*rect, pixel, screen);
  transform().setPosition({pixel, 0});

  const float distance = glm::length(toTarget);
  label(distanceText, outX || outY ? p->showDistanceOffScreen : p->showDistanceOnScreen, p->fontPreset,
        p->distanceTextColor, metresText(distance));
  label(titleText, offScreen ? p->showTitleOffScreen : p->showTitleOnScreen, p->fontPreset, p->titleTextColor,
        p->Title);
  if (CanvasGroup* group = canvasGroup.get()) group->setAlpha(p->opacityAt(distance));
}

}  // namespace esc

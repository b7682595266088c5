/*
 * Recolours the normal and the hit-marker images of a crosshair separately. Both setters share one
 * helper, which does nothing when its holder is unset.
 */
#include "hud/CrosshairGraphics.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

namespace esc {

namespace {

void colorShownImages(const Ref<Transform>& holder, Color color) {
  Transform* parent = holder.get();
  if (!parent) return;
  // The colour is written once and not remembered, so images left out now keep their old colour
  // until the setter is called again.
  for (Image* image : parent->gameObject().getComponentsInChildren<Image>()) image->color = color;
}

}  // namespace

void CrosshairGraphics::declare(Declaration<CrosshairGraphics>& d) {
  using C = CrosshairGraphics;
  d.field("CrosshairParent", &C::CrosshairParent)
      .field("CrosshairHitParent", &C::CrosshairHitParent)
      .op("SetColor", &C::SetColor)
      .op("SetHitColor", &C::SetHitColor);
}

void CrosshairGraphics::SetColor(Color newColor) { colorShownImages(CrosshairParent, newColor); }

void CrosshairGraphics::SetHitColor(Color newColor) { colorShownImages(CrosshairHitParent, newColor); }

}  // namespace esc

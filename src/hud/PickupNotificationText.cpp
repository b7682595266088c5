/*
 * Fills one pickup line with its text and icon and starts the countdown to its destruction, all in
 * a single Set call.
 */
#include "hud/PickupNotificationText.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace esc {

void PickupNotificationText::declare(Declaration<PickupNotificationText>& d) {
  using P = PickupNotificationText;
  d.field("pickuptext", &P::pickuptext).field("Icon", &P::Icon).op("Set", &P::Set);
}

void PickupNotificationText::Set(std::string text, Sprite icon, float delay) {
  if (TextLabel* label = pickuptext.get()) label->setText(std::move(text));
  if (Image* image = Icon.get()) {
    if (icon) {
      image->sprite = std::move(icon);
    } else {
      // With no icon the image's whole object is switched off, so the template's sprite does not
      // show.
      image->gameObject().setActive(false);
    }
  }
  engine().destroy(gameObject(), delay);
}

}  // namespace esc

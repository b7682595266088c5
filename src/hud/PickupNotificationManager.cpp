/*
 * Spawns a pickup line for a Create call by waiting out the delay, copying the template under the
 * list's parent and handing the text, icon and stay time to the copy, which then sees to its own
 * removal.
 */
#include "hud/PickupNotificationManager.h"

#include "hud/PickupNotificationText.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

namespace esc {

void PickupNotificationManager::declare(Declaration<PickupNotificationManager>& d) {
  using P = PickupNotificationManager;
  d.field("textTemplate", &P::textTemplate)
      .field("listParent", &P::listParent)
      .op("Create", &P::Create, nullptr, 0.0f, 4.0f);
}

void PickupNotificationManager::Create(std::string text, Sprite icon, float delay, float stayTime) {
  // A call made while the list is hidden is dropped, not queued for later.
  if (!gameObject().activeInHierarchy()) return;
  startRoutine(CreateText(std::move(text), std::move(icon), delay, stayTime));
}

Routine PickupNotificationManager::CreateText(std::string text, Sprite icon, float delay, float stayTime) {
  co_await Wait::seconds(delay);
  // Read only after the wait, so a template that has gone by then just ends the routine.
  const PickupNotificationText* original = textTemplate.get();
  if (!original) co_return;
  // Without a parent set, the lines stack under the list itself rather than outside the HUD.
  Transform* parent = listParent ? listParent.get() : &transform();
  if (PickupNotificationText* line = engine().instantiate(*original, parent)) {
    line->Set(std::move(text), std::move(icon), stayTime);
  }
}

}  // namespace esc

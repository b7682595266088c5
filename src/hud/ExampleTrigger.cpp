/*
 * Turns a collider entering or leaving the volume into calls on the HUD. Both callbacks look up
 * the HUD, check that the collider belongs to the example player, and hand over to a switch on
 * `type`: `enter` starts the feature, `exit` ends those that would otherwise stay up. Nothing is
 * remembered between the two calls, so `exit` relies on `type` being the same as on entry and on
 * repeating the strings `enter` used.
 */
#include "hud/ExampleTrigger.h"

#include "hud/ExamplePlayerController.h"
#include "hud/HeathData.h"
#include "hud/SkillProgressProperties.h"
#include "hud/TrelvoHudManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <string>
#include <vector>

namespace esc {

namespace {

constexpr float secondaryHideSeconds = 2;

// The player is known by its component, not by a name or layer, so an object without
// ExamplePlayerController never sets the volume off.
bool isPlayer(const Collider& other) { return other.gameObject().getComponent<ExamplePlayerController>() != nullptr; }

}  // namespace

void ExampleTrigger::declare(Declaration<ExampleTrigger>& d) {
  using T = ExampleTrigger;
  d.field("type", &T::type)
      .field("_Image", &T::_Image)
      .field("Index", &T::Index)
      .field("tr", &T::tr)
      .field("Marker", &T::Marker);
}

// The HUD is expected to be there; without one the volume does nothing.
void ExampleTrigger::onTriggerEnter(Collider& other) {
  TrelvoHudManager* hud = TrelvoHudManager::instance();
  if (hud && isPlayer(other)) enter(*hud);
}

void ExampleTrigger::onTriggerExit(Collider& other) {
  TrelvoHudManager* hud = TrelvoHudManager::instance();
  if (hud && isPlayer(other)) exit(*hud);
}

void ExampleTrigger::enter(TrelvoHudManager& hud) {
  switch (type) {
    case TriggerType::missions:
      hud.CreateMission("Example Missions", std::vector<std::string>{"Press button 1", "Press button 2",
                                                                      "Press button 3", "Press button 4"});
      break;
    case TriggerType::skill:
      // `exit` removes the bar by the same string "Progress", so the two must change together.
      // Each entry makes a new record, so nothing carries over from an earlier visit.
      hud.CreateSkillBar(std::make_shared<SkillProgressProperties>("Progress", 0, 100, "", _Image));
      break;
    case TriggerType::primaryNotif:
      hud.CreatePrimaryNotification("Danger Zone", "Stay Out Of This");
      break;
    case TriggerType::secondaryNotif:
      hud.CreateSecondaryNotification(
          "Notification for some event", "Some description",
          "Hint: Press " + hud.GetInputIconCode(KeyCode::W) + " to move <color=yellow>Forward</color>",
          secondaryHideSeconds, _Image);
      break;
    case TriggerType::pickupNotif:
      hud.CreatePickupNotification("Pickup", _Image, hudDefault::noDelay, hudDefault::pickupStaySeconds);
      break;
    case TriggerType::inputTooltip:
      hud.ShowInputTooltipText("", KeyCode::Space, " Press to Jump", hudDefault::noAutoHide);
      break;
    case TriggerType::crosshair:
      hud.CreateCrossHair(Index);
      break;
    case TriggerType::damage:
      // A negative Index also heals; an Index left at its default of 0 shows damage.
      if (Index != 0) {
        hud.ShowHealEffect(true);
      } else {
        hud.ShowDamageEffect(true);
      }
      break;
    case TriggerType::healtbar:
      // Starts at 50 of 100 health and 20 of 100 extra; the last value must not be 0, or there
      // would be no extra bar.
      hud.CreateHealthBar(HeathData(50, 100, 20, 100));
      break;
    case TriggerType::healthbarAdd:
      hud.AddHealth(static_cast<float>(Index));
      break;
    case TriggerType::waypoint:
      // The compass comes on even when `tr` is empty; only the waypoint needs a place.
      hud.ShowCompass(true);
      if (Transform* place = tr.get()) hud.CreateWaypoint(Marker, place->position());
      break;
  }
}

// Notifications end on their own timers; the crosshair and added health stay.
void ExampleTrigger::exit(TrelvoHudManager& hud) {
  switch (type) {
    case TriggerType::missions:
      hud.HideMission(true);
      break;
    case TriggerType::skill:
      hud.RemoveSkillProgress("Progress");
      break;
    case TriggerType::inputTooltip:
      // `enter` showed the hint with noAutoHide, so it is ended here.
      hud.HideInputTooltip(hudDefault::noDelay);
      break;
    case TriggerType::damage:
      hud.HideDamageHealEffect();
      break;
    case TriggerType::healtbar:
      hud.RemoveHealthBar();
      break;
    case TriggerType::waypoint:
      hud.ShowCompass(false);
      hud.RemoveAllWaypoints();
      break;
    // Listed rather than left to a default, so that a compiler checking enum switches can point
    // out a new type handled in neither place.
    case TriggerType::primaryNotif:
    case TriggerType::secondaryNotif:
    case TriggerType::pickupNotif:
    case TriggerType::crosshair:
    case TriggerType::healthbarAdd:
      break;
  }
}

}  // namespace esc

/*
 * Registers the HUD's component classes with the reflection layer in one call, one registerType
 * line for each class. A new component needs both its header included here, since the template
 * works on the class itself, and its own line in the list. Plain records such as HeathData and
 * InputIconData are declared through Record instead and have no line here.
 */
#include "hud/HudTypes.h"

#include "hud/AnimationController.h"
#include "hud/CompassPanelManager.h"
#include "hud/CompassWaypointUI.h"
#include "hud/CrossHairManager.h"
#include "hud/CrosshairGraphics.h"
#include "hud/ExampleButtonCrosshair.h"
#include "hud/ExampleButtonInterface.h"
#include "hud/ExampleButtonMission.h"
#include "hud/ExampleButtonSkillBar.h"
#include "hud/ExamplePlayerController.h"
#include "hud/ExampleTrigger.h"
#include "hud/HealthBarManager.h"
#include "hud/InputIconManager.h"
#include "hud/InputTooltipManager.h"
#include "hud/MissionPanelManager.h"
#include "hud/MissionTask.h"
#include "hud/PickupNotificationManager.h"
#include "hud/PickupNotificationText.h"
#include "hud/PrimaryNotificationPanel.h"
#include "hud/ScreenEffectPanelManager.h"
#include "hud/SecondaryNotificationManager.h"
#include "hud/SkillPanelManager.h"
#include "hud/TrelvoHudManager.h"
#include "hud/WaypointMarkerUI.h"
#include "hud/WaypointPanelManager.h"
#include "hud/WaypointWorldMarker.h"
#include "platform/reflect/Declaration.h"

namespace esc {

// A class such as HealthBarManager brings what registration works with: a static typeName and a
// static declare taking a Declaration of itself. The list is alphabetical, like the includes,
// which makes a class left out easy to spot.
void registerHudTypes() {
  registerType<AnimationController>();
  registerType<CompassPanelManager>();
  registerType<CompassWaypointUI>();
  registerType<CrossHairManager>();
  registerType<CrosshairGraphics>();
  registerType<ExampleButtonCrosshair>();
  registerType<ExampleButtonInterface>();
  registerType<ExampleButtonMission>();
  registerType<ExampleButtonSkillBar>();
  registerType<ExamplePlayerController>();
  registerType<ExampleTrigger>();
  registerType<HealthBarManager>();
  registerType<InputIconManager>();
  registerType<InputTooltipManager>();
  registerType<MissionPanelManager>();
  registerType<MissionTask>();
  registerType<PickupNotificationManager>();
  registerType<PickupNotificationText>();
  registerType<PrimaryNotificationPanel>();
  registerType<ScreenEffectPanelManager>();
  registerType<SecondaryNotificationManager>();
  registerType<SkillPanelManager>();
  registerType<TrelvoHudManager>();
  registerType<WaypointMarkerUI>();
  registerType<WaypointPanelManager>();
  registerType<WaypointWorldMarker>();
}

}  // namespace esc

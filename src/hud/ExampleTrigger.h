#pragma once

#include "hud/WaypointMarkerProperties.h"
#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <array>
#include <memory>

namespace esc {

template <class T>
class Declaration;
template <class E>
struct EnumNames;
class TrelvoHudManager;

// The HUD feature a demonstration volume drives.
enum class TriggerType {
  missions,
  skill,
  primaryNotif,
  secondaryNotif,
  pickupNotif,
  inputTooltip,
  crosshair,
  damage,
  healtbar,
  healthbarAdd,
  waypoint
};

template <>
struct EnumNames<TriggerType> {
  static constexpr std::array names{"missions",    "skill",        "primaryNotif", "secondaryNotif",
                                    "pickupNotif", "inputTooltip", "crosshair",    "damage",
                                    "healtbar",    "healthbarAdd", "waypoint"};
};

// A trigger volume that starts one HUD feature when the example player walks in and ends it
// when the player walks out. Other colliders are ignored.
class ExampleTrigger : public Component {
public:
  static constexpr std::string_view typeName = "ExampleTrigger";
  static void declare(Declaration<ExampleTrigger>& d);

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  TriggerType type = TriggerType::missions;
  Sprite _Image;  // the skill record's and the secondary and pickup notifications' icon
  int Index = 0;  // crosshair index, heal (not 0) or damage (0), or health to add
  Ref<Transform> tr;  // where the waypoint goes
  std::shared_ptr<WaypointMarkerProperties> Marker = std::make_shared<WaypointMarkerProperties>();

private:
  void enter(TrelvoHudManager& hud);
  void exit(TrelvoHudManager& hud);
};

}  // namespace esc

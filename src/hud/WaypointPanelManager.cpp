/*
 * Creates waypoint objects, keeps a list without duplicates of the markers registered with it, and
 * clones a screen view for a marker on request. CreateWaypoint() does not touch the list: a marker
 * adds itself through AddMarker() when it starts and leaves through removeMarker() when it is
 * destroyed. RemoveAll() therefore only asks the engine to destroy the objects and lets those
 * callbacks shrink the list.
 */
#include "hud/WaypointPanelManager.h"

#include "hud/WaypointMarkerProperties.h"
#include "hud/WaypointMarkerUI.h"
#include "hud/WaypointWorldMarker.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace esc {

void WaypointPanelManager::declare(Declaration<WaypointPanelManager>& d) {
  using W = WaypointPanelManager;
  d.field("uiTemplate", &W::uiTemplate)
      .field("uiParent", &W::uiParent)
      .field("allMarkers", &W::allMarkers)
      .op("CreateWaypoint", &W::CreateWaypoint)
      .op("AddMarker", &W::AddMarker)
      .op("removeMarker", &W::removeMarker)
      .op("CreateWaypointUI", &W::CreateWaypointUI)
      .op("RemoveAll", &W::RemoveAll);
}

WaypointWorldMarker* WaypointPanelManager::CreateWaypoint(std::shared_ptr<WaypointMarkerProperties> properties,
                                                          glm::vec3 worldPos) {
  GameObject& waypoint = engine().createObject("Waypoint");
  waypoint.transform().setPosition(worldPos);
  auto& marker = waypoint.addComponent<WaypointWorldMarker>();
  // The marker treats a missing record as a request for no views, so a null argument is replaced
  // by a default record.
  marker.WaypointProperties = properties ? std::move(properties) : std::make_shared<WaypointMarkerProperties>();
  return &marker;
}

void WaypointPanelManager::AddMarker(WaypointWorldMarker* marker) {
  if (!marker) return;
  if (std::find(allMarkers.begin(), allMarkers.end(), Ref<WaypointWorldMarker>(marker)) == allMarkers.end()) {
    allMarkers.emplace_back(marker);
  }
}

// Entries whose waypoint is already gone leave with it.
void WaypointPanelManager::removeMarker(WaypointWorldMarker* m) {
  const ObjectId id = m ? m->id() : ObjectId{};
  // A null m leaves the default id to compare with, and dead entries are still dropped.
  std::erase_if(allMarkers, [&](const Ref<WaypointWorldMarker>& entry) { return entry.id() == id || !entry; });
}

WaypointMarkerUI* WaypointPanelManager::CreateWaypointUI(WaypointWorldMarker* marker) {
  const WaypointMarkerUI* original = uiTemplate.get();
  if (!original) return nullptr;
  WaypointMarkerUI* view = engine().instantiate(*original, uiParent ? uiParent.get() : &transform());
  if (view) view->worldMarker = marker;
  return view;
}

void WaypointPanelManager::RemoveAll() {
  // The loop needs destruction to be deferred: an immediate one would reach removeMarker() through
  // onDestroy() and erase from the vector being iterated.
  for (const Ref<WaypointWorldMarker>& entry : allMarkers) {
    if (WaypointWorldMarker* marker = entry.get()) engine().destroy(marker->gameObject());
  }
}

}  // namespace esc

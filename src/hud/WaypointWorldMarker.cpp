/*
 * Ties a waypoint to the two HUD panels and keeps its views in step with its record. start()
 * fetches the panels and registers with the screen-marker one. update() repeats the fetch while
 * either panel is missing, and otherwise creates or removes the two views to match the record's
 * flags.
 */
#include "hud/WaypointWorldMarker.h"

#include "hud/CompassPanelManager.h"
#include "hud/CompassWaypointUI.h"
#include "hud/TrelvoHudManager.h"
#include "hud/WaypointMarkerProperties.h"
#include "hud/WaypointMarkerUI.h"
#include "hud/WaypointPanelManager.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

namespace esc {

namespace {

// Makes the view when the record asks for one and there is none, removes it when it does not.
template <class View, class MakeView>
void keepView(Ref<View>& view, bool wanted, Engine& engine, MakeView make) {
  // If make() returns null, for example because the panel has no template yet, view stays empty
  // and the next call tries again.
  if (wanted && !view) {
    view = make();
  } else if (!wanted && view) {
    engine.destroy(view->gameObject());
    // Cleared at once, so that a flag switched back on gets a new view instead of matching one
    // already handed over for destruction.
    view.reset();
  }
}

}  // namespace

void WaypointWorldMarker::declare(Declaration<WaypointWorldMarker>& d) {
  using W = WaypointWorldMarker;
  d.field("WaypointProperties", &W::WaypointProperties)
      .field("waypointPanelManager", &W::waypointPanelManager)
      .field("compassPanelManager", &W::compassPanelManager)
      .field("markerUI", &W::markerUI)
      .field("compassUI", &W::compassUI);
}

void WaypointWorldMarker::start() {
  takePanelsFromHud();
  if (WaypointPanelManager* panel = waypointPanelManager.get()) panel->AddMarker(this);
}

void WaypointWorldMarker::update() {
  // The frame that fetches the panels handles no views, so they appear one update later at the
  // earliest.
  if (!waypointPanelManager || !compassPanelManager) {
    takePanelsFromHud();
    return;
  }
  // No record counts as both flags off, which also removes views that already exist.
  const bool worldView = WaypointProperties && WaypointProperties->ShowAsWorldMarker;
  const bool compassView = WaypointProperties && WaypointProperties->ShowAsCompassMarker;
  keepView(markerUI, worldView, engine(), [&] { return Ref<WaypointMarkerUI>(waypointPanelManager->CreateWaypointUI(this)); });
  keepView(compassUI, compassView, engine(), [&] { return Ref<CompassWaypointUI>(compassPanelManager->CreateUI(this)); });
}

void WaypointWorldMarker::onDestroy() {
  if (WaypointPanelManager* panel = waypointPanelManager.get()) panel->removeMarker(this);
}

void WaypointWorldMarker::takePanelsFromHud() {
  const TrelvoHudManager* hud = TrelvoHudManager::instance();
  if (!hud) return;
  waypointPanelManager = hud->waypointPanelManager;
  compassPanelManager = hud->compassPanelManager;
}

}  // namespace esc

/*
 * Hooks the Present phase so that each frame's snapshot is built, overlaid, then presented.
 */
#include "platform/graphics/Presenter.h"

#include "platform/graphics/SnapshotBuilder.h"
#include "platform/scene/Engine.h"

#include <memory>

namespace esc {

void addPresentation(Engine& engine, Presenter& presenter, SnapshotOverlay overlay) {
  // The handler shares ownership, so this one snapshot outlives the call and is refilled.
  auto snapshot = std::make_shared<RenderSnapshot>();
  engine.addPhaseHandler(FramePhase::Present, [&engine, &presenter, snapshot, overlay = std::move(overlay)] {
    buildSnapshot(engine, *snapshot);
    if (overlay) overlay(*snapshot);
    presenter.present(*snapshot);
  });
}

}  // namespace esc

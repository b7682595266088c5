#include "platform/graphics/Presenter.h"

#include "platform/graphics/SnapshotBuilder.h"
#include "platform/scene/Engine.h"

#include <memory>

namespace esc {

void addPresentation(Engine& engine, Presenter& presenter) {
  auto snapshot = std::make_shared<RenderSnapshot>();
  engine.addPhaseHandler(FramePhase::Present, [&engine, &presenter, snapshot] {
    buildSnapshot(engine, *snapshot);
    presenter.present(*snapshot);
  });
}

}  // namespace esc

#pragma once

#include <functional>

namespace esc {

class Engine;
struct RenderSnapshot;

// Receives the frame's snapshot in the Present phase: a window draws it, a headless shot keeps
// the last one. Headless runs have none, and take no snapshot.
class Presenter {
public:
  virtual ~Presenter() = default;
  virtual void present(const RenderSnapshot& snapshot) = 0;
};

// Adds what lies outside the scenes (the services' own screens) to a frame's snapshot.
using SnapshotOverlay = std::function<void(RenderSnapshot&)>;

// From now on each frame's Present phase takes a snapshot (in lists kept from frame to frame),
// lets `overlay` add to it, and hands it to `presenter`, which must outlive the engine's frames.
void addPresentation(Engine& engine, Presenter& presenter, SnapshotOverlay overlay = {});

}  // namespace esc

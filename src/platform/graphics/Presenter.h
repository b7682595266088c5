#pragma once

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

// From now on each frame's Present phase takes a snapshot (in lists kept from frame to frame)
// and hands it to `presenter`, which must outlive the engine's frames.
void addPresentation(Engine& engine, Presenter& presenter);

}  // namespace esc

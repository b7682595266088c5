#pragma once

namespace esc {

struct RenderSnapshot;

// Receives the frame's snapshot in the presentation phase: a window draws it, a headless shot
// keeps the last one. The engine takes no snapshot when it has no presenter.
class Presenter {
public:
  virtual ~Presenter() = default;
  virtual void present(const RenderSnapshot& snapshot) = 0;
};

}  // namespace esc

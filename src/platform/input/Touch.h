#pragma once

#include <glm/vec2.hpp>

namespace esc {

// What a finger did since the frame before. A finger that lands and lifts between two frames
// is seen as Began in one frame and Ended in the next, so a quick tap is never lost.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as latched for this frame.
struct Touch {
  int fingerId = 0;  // the same for one finger from Began to Ended
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0, 0};       // screen pixels from the bottom-left corner, y up
  glm::vec2 deltaPosition{0, 0};  // moved since the last frame
  glm::vec2 startPosition{0, 0};  // where it landed

  bool ending() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

}  // namespace esc

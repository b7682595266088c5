#pragma once

#include "platform/core/Ref.h"
#include "platform/input/Input.h"

#include <array>
#include <glm/vec2.hpp>

namespace esc {

class Engine;
class GameObject;
class Button;
class Slider;

// The UI's side of the pointer, touch and keyboard: each frame, after the updates, it presses
// buttons and drags sliders under the pointer, and moves a keyboard focus between buttons. It
// finds what is under the pointer with the same rectangles the UI is drawn with: the topmost
// image, button or slider (the last in drawing order) takes the pointer, so a panel in front
// keeps the pointer from what is behind it; a canvas group faded to nothing takes none.
// While the pointer is locked (turning the view) it leaves the pointer alone. Every finger works
// the UI as a pointer of its own: one that lands on a button presses it, and lifting it there
// clicks; one that lands on a slider drags it; fingers that land elsewhere are left to others
// (on-screen controls), whether the pointer is locked or not. A fingertip is broad: a finger
// that lands just beside a control, within 3% of the screen's shorter side, works it.
class UiPointer {
public:
  // The engine's, joining the frame the first time a button or slider asks for it.
  static UiPointer& of(Engine& engine);
  explicit UiPointer(Engine& engine) : engine_(engine) {}

  // The topmost object that takes the pointer at `screen` (pixels from the bottom-left, y up).
  GameObject* hit(glm::vec2 screen) const;
  // Whether a press there would go to a button or a slider.
  bool overControl(glm::vec2 screen) const;
  // The button or slider object a finger landing there works: the one under it, or else one
  // within a fingertip's reach (a thin slider is hard to hit square); nullptr for none.
  GameObject* fingerTarget(glm::vec2 screen) const;

  // The button held down by the pointer, while the pointer is still over it.
  Button* pressed() const;
  // Held down by the pointer or by a finger that is still over it.
  bool isPressed(const Button& button) const;
  Button* hovered() const;
  Button* focused() const;
  Slider* dragged() const;

  void step();

private:
  // What one finger holds.
  struct FingerHold {
    int fingerId = -1;  // -1: free
    Ref<Button> button;
    bool over = false;
    Ref<Slider> slider;
  };
  void followTouches();
  void drag(Slider& slider, glm::vec2 at);
  void press(glm::vec2 at);
  void release(glm::vec2 at);
  void drag(glm::vec2 at);
  void navigate(glm::vec2 direction);
  void dropStaleFocus();
  bool reachable(const Button& button) const;

  Engine& engine_;
  Ref<Button> pressed_;
  bool pressedOver_ = false;
  Ref<Button> hovered_;
  Ref<Button> focused_;
  Ref<Slider> dragged_;
  glm::vec2 lastPointer_{0, 0};  // nothing is under the pointer until it first moves
  std::array<FingerHold, Input::maxTouches> fingers_{};
};

}  // namespace esc

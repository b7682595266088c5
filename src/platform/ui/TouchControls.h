#pragma once

#include "platform/core/Ref.h"
#include "platform/input/TouchGestures.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>
#include <vector>

namespace esc {

class GameObject;
class RectTransform;
template <class T>
class Declaration;

// The on-screen controls of a phone: a stick that moves the player through the "Horizontal"
// and "Vertical" axes the keyboard drives, a drag on the free part of the screen that looks
// through "Mouse X" and "Mouse Y" (a quick tap there presses `tapKey`), and buttons that hold
// keys (Space to jump). They show while
// the player plays by touch and hide at the first key or mouse use, or while a blocking menu
// is shown. Fingers that land on a menu's button or slider are the menu's.
//
// They take the frame's touches right after input latches them, before any update, so the
// player moves in the same frame as the finger.
class TouchControls : public Component {
public:
  static constexpr std::string_view typeName = "TouchControls";
  static void declare(Declaration<TouchControls>& d);

  void awake() override;
  void onDisable() override;

  // Runs in the frame's Clock phase, after the input latched.
  void drive();

  glm::vec2 move() const { return gestures_.move(); }
  bool stickHeld() const { return gestures_.stickHeld(); }

  Ref<GameObject> controls;  // what is shown while touch is in use
  // the stick
  Ref<RectTransform> stickZone;  // a finger landing here takes the stick
  Ref<RectTransform> stickBase;  // goes to the finger while it is held, and back after
  Ref<RectTransform> stickKnob;  // follows the finger within the base
  float stickRadius = 70;        // canvas units
  float deadZone = 0.15f;        // of the radius
  // looking
  float lookSpeed = 60;  // "Mouse X" and "Mouse Y" per screen height dragged
  int tapKey = 0;        // held for one frame by a tap on the free part of the screen; 0: none
  // buttons: each one holds the key of the same place in buttonKeys
  std::vector<Ref<RectTransform>> buttons;
  std::vector<int> buttonKeys;
  float pressedScale = 0.9f;  // a held button's size
  // menus that, while shown, hide the controls and let go of their fingers
  std::vector<Ref<GameObject>> blockers;

private:
  bool blocked() const;
  TouchGestures::Claim claimAt(glm::vec2 at) const;
  void show(bool shown);
  void placeStick();
  void pressButtons();

  TouchGestures gestures_;
  glm::vec2 stickRest_{0, 0};
  std::vector<bool> pressedLook_;  // which buttons are drawn held
};

}  // namespace esc

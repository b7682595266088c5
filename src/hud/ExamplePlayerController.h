#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class Camera;
class Rigidbody;

// A simple first-person player for the demonstration scenes: walks along the camera's
// heading, jumps off the ground, looks around with the pointer, presses in-world buttons on
// the layer "Button" by looking at them and clicking, and toggles the HUD's fade with Tab
// (dark grey) or Caps Lock (white).
class ExamplePlayerController : public Component {
public:
  static constexpr std::string_view typeName = "ExamplePlayerController";
  static void declare(Declaration<ExamplePlayerController>& d);

  void start() override;
  void update() override;
  void fixedUpdate() override;

  float y = 0;  // yaw, degrees
  float x = 0;  // pitch, degrees, within -90..90; positive looks down
  Ref<Rigidbody> rb;
  bool grounded = false;
  float walkSpeed = 5;  // units per second
  float sensitivity = 2;  // degrees per unit of raw pointer movement
  Ref<Camera> cam;

private:
  bool isOnGround(const Rigidbody& body, const Camera& view);
  void look(Camera& view);
  void pressButtonAhead(const Camera& view);
  void toggleFade();
};

}  // namespace esc

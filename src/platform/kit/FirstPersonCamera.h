#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class Transform;

// The first-person look: turns from the pointer's motion at `rotationSpeed` degrees per unit of
// pointer motion, yaw about the world's up axis and pitch about its object's own. The yaw turns
// `body` when set (the player, so that what it holds stays in front of the view), else its object.
class FirstPersonCamera : public Component {
public:
  static constexpr std::string_view typeName = "FirstPersonCamera";
  static void declare(Declaration<FirstPersonCamera>& d);

  void update() override;

  float rotationSpeed = 1;
  Transform* body = nullptr;
  float minPitch = -80;
  float maxPitch = 80;

private:
  float pitch_ = 0;
};

}  // namespace esc

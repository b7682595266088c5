#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// The first-person look: turns its object from the pointer's motion, yaw about the world's up
// axis and pitch about its own, at `rotationSpeed` degrees per unit of pointer motion.
class FirstPersonCamera : public Component {
public:
  static constexpr std::string_view typeName = "FirstPersonCamera";
  static void declare(Declaration<FirstPersonCamera>& d);

  void update() override;

  float rotationSpeed = 1;
  float minPitch = -80;
  float maxPitch = 80;

private:
  float pitch_ = 0;
};

}  // namespace esc

/*
 * Turns each frame's pointer motion into yaw and pitch. The pitch applied so far is summed in
 * `pitch_`, which starts at 0, so the limits count from the orientation the object was placed
 * with.
 */
#include "platform/kit/FirstPersonCamera.h"

#include "platform/core/Rotation.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace esc {

void FirstPersonCamera::declare(Declaration<FirstPersonCamera>& d) {
  d.field("rotationSpeed", &FirstPersonCamera::rotationSpeed)
      .field("minPitch", &FirstPersonCamera::minPitch)
      .field("maxPitch", &FirstPersonCamera::maxPitch)
      .field("body", &FirstPersonCamera::body);
}

void FirstPersonCamera::update() {
  const Input& input = engine().input();
  const float yaw = input.getAxis("Mouse X") * rotationSpeed;
  const float pitchChange = -input.getAxis("Mouse Y") * rotationSpeed;
  if (yaw == 0 && pitchChange == 0) return;
  const float newPitch = std::clamp(pitch_ + pitchChange, minPitch, maxPitch);
  // Only what the clamp lets through is turned: at 75 with a change of 10 and a limit of 80, 5 is
  // applied.
  const float appliedPitch = newPitch - pitch_;
  pitch_ = newPitch;
  Transform& t = transform();
  if (body && body != &t) {
    body->setRotation(angleAxis(yaw, {0, 1, 0}) * body->rotation());
    t.setRotation(t.rotation() * angleAxis(appliedPitch, {1, 0, 0}));
    return;
  }
  // Yaw multiplies on the left, about the world's up; pitch on the right, about the object's own x
  // axis.
  t.setRotation(angleAxis(yaw, {0, 1, 0}) * t.rotation() * angleAxis(appliedPitch, {1, 0, 0}));
}

}  // namespace esc

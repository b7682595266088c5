#pragma once

#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace esc {

template <class T>
class Declaration;

// A force zone: while a direction is switched on, every fixed step pushes the player's body
// toward 20 units per second that way. Scene events switch the directions. The class also
// carries static helpers for bodies and point sets.
class MyAddForce : public Component {
public:
  static constexpr std::string_view typeName = "MyAddForce";
  static void declare(Declaration<MyAddForce>& d);

  void ActivateLeftForce(float value);
  void ActivateRightForce(float value);
  void ActivateForwardForce(float value);
  void ActivateBackForce(float value);
  void ActivateUpForce(float value);
  void DisableForces();

  void fixedUpdate() override;

  // Adds the force that brings the body's velocity along `velocity` up to it (or brakes it),
  // leaving the velocity across that line alone.
  static void ApplyForceToReachVelocity(Rigidbody* rigidbody, glm::vec3 velocity, float force = 1,
                                        ForceMode mode = ForceMode::Force);
  // Adds the torque that spins the body about the rotation's axis at `rps` turns per second.
  static void ApplyTorqueToReachRPS(Rigidbody* rigidbody, glm::quat rotation, float rps, float force = 1);
  static glm::vec3 QuaternionToAngularVelocity(glm::quat rotation);
  static glm::quat AngularVelocityToQuaternion(glm::vec3 angularVelocity);
  // The normal of the plane fitted to the points by least squares; up with fewer than three.
  static glm::vec3 GetNormal(const std::vector<glm::vec3>& points);
  static glm::vec3 GetCenter(const std::vector<glm::vec3>& points);

  Ref<Rigidbody> mainPlayerR;
  float velForce = 200;
  bool useLeftForce = false;
  bool useRightForce = false;
  bool useForwardForce = false;
  bool useBackForce = false;
  bool useUpForce = false;

private:
  void chooseHorizontal(float value, bool left, bool right, bool forward, bool back);
};

}  // namespace esc

#pragma once

#include "platform/scene/Component.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace esc {

template <class T>
class Declaration;
template <class E>
struct EnumNames;

// How a force or torque acts: continuously over the next fixed step (Force, scaled by mass;
// Acceleration, not) or at once (Impulse, scaled by mass; VelocityChange, not).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

template <>
struct EnumNames<ForceMode> {
  static constexpr std::array names{"Force", "Acceleration", "Impulse", "VelocityChange"};
};

// A body moved by the physics world while it is enabled and active. Its colliders are those on
// its object and below it that have no nearer Rigidbody. The velocity fields stay the truth
// between steps: the world reads them before each step and writes them back after it.
class Rigidbody : public Component {
public:
  static constexpr std::string_view typeName = "Rigidbody";
  static void declare(Declaration<Rigidbody>& d);

  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // The forces and torques added in the Force mode, summed as given, that the most recent fixed
  // step integrated.
  const glm::vec3& lastStepForce() const { return stepForce_; }
  const glm::vec3& lastStepTorque() const { return stepTorque_; }

  // The usual game-engine drag, applied once per step: v * (1 - dt * drag), never past zero.
  static glm::vec3 damped(const glm::vec3& velocity, float drag, float dt);

  // Where the most recent fixed step moved the body from, so that a frame drawn between steps
  // shows it part of the way; nothing before its first step.
  struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
  };
  bool hasStepped() const { return stepped_; }
  const Pose& stepStart() const { return stepStart_; }

  void onEnable() override;
  void onDisable() override;

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;  // contacts and torques never turn it, as a walking player wants
  glm::vec3 velocity{0};
  glm::vec3 angularVelocity{0};  // radians per second
  float maxAngularVelocity = 7;

private:
  friend class PhysicsWorld;

  glm::vec3 pendingForce_{0};  // continuous, since the last fixed step
  glm::vec3 pendingAcceleration_{0};
  glm::vec3 pendingTorque_{0};
  glm::vec3 pendingAngularAcceleration_{0};
  glm::vec3 stepForce_{0};
  glm::vec3 stepTorque_{0};
  Pose stepStart_;
  bool stepped_ = false;
};

}  // namespace esc

/*
 * Pushes a body toward a target velocity along one chosen world axis, and holds static helpers for
 * torque, rotation vectors and point sets. The Activate operations and DisableForces() only store
 * a strength and direction flags; fixedUpdate() reads them and hands the work to
 * ApplyForceToReachVelocity(). The flags persist, so the push repeats every fixed step until they
 * are changed. The static helpers use no member state.
 */
#include "level/MyAddForce.h"

#include "platform/core/Rotation.h"
#include "platform/reflect/Declaration.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace esc {

namespace {

constexpr float targetSpeed = 20;
constexpr float pi = 3.1415927f;

// A vector of almost no length gives zero instead of a division by nearly nothing, so callers get
// no direction rather than NaN or a huge value.
glm::vec3 unit(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : glm::vec3(0);
}

// Clamped as the engine's own clamp does: the low bound is tested first.
float clampTo(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// The engine's axis-angle decomposition: the axis is not normalised when the rotation is none,
// so the identity gives the zero axis.
void toAngleAxis(const glm::quat& rotation, float& radians, glm::vec3& axis) {
  const glm::quat q = glm::normalize(rotation);
  const float w = std::clamp(q.w, -1.0f, 1.0f);
  radians = 2 * std::acos(w);
  // For a unit quaternion this is the length of its vector part, so dividing by it gives a unit
  // axis. A quarter turn about y has w and y near 0.707, which yields pi / 2 and the axis (0, 1,
  // 0).
  const float sine = std::sqrt(std::max(0.0f, 1 - w * w));
  const glm::vec3 v(q.x, q.y, q.z);
  axis = sine > 1e-6f ? v / sine : v;
}

}  // namespace

// The trailing values given to staticOp repeat the default arguments in the class declaration,
// which a function pointer does not carry; change both together.
void MyAddForce::declare(Declaration<MyAddForce>& d) {
  d.field("mainPlayerR", &MyAddForce::mainPlayerR)
      .field("velForce", &MyAddForce::velForce)
      .field("useLeftForce", &MyAddForce::useLeftForce)
      .field("useRightForce", &MyAddForce::useRightForce)
      .field("useForwardForce", &MyAddForce::useForwardForce)
      .field("useBackForce", &MyAddForce::useBackForce)
      .field("useUpForce", &MyAddForce::useUpForce)
      .op("ActivateLeftForce", &MyAddForce::ActivateLeftForce)
      .op("ActivateRightForce", &MyAddForce::ActivateRightForce)
      .op("ActivateForwardForce", &MyAddForce::ActivateForwardForce)
      .op("ActivateBackForce", &MyAddForce::ActivateBackForce)
      .op("ActivateUpForce", &MyAddForce::ActivateUpForce)
      .op("DisableForces", &MyAddForce::DisableForces)
      .staticOp("ApplyForceToReachVelocity", &MyAddForce::ApplyForceToReachVelocity, 1.0f, ForceMode::Force)
      .staticOp("ApplyTorqueToReachRPS", &MyAddForce::ApplyTorqueToReachRPS, 1.0f)
      .staticOp("QuaternionToAngularVelocity", &MyAddForce::QuaternionToAngularVelocity)
      .staticOp("AngularVelocityToQuaternion", &MyAddForce::AngularVelocityToQuaternion)
      .staticOp("GetNormal", &MyAddForce::GetNormal)
      .staticOp("GetCenter", &MyAddForce::GetCenter);
}

// Replaces the strength and all four horizontal flags together, so that a new direction switches
// off the previous one. useUpForce is left as it is.
void MyAddForce::chooseHorizontal(float value, bool left, bool right, bool forward, bool back) {
  velForce = value;
  useLeftForce = left;
  useRightForce = right;
  useForwardForce = forward;
  useBackForce = back;
}

void MyAddForce::ActivateLeftForce(float value) { chooseHorizontal(value, true, false, false, false); }
void MyAddForce::ActivateRightForce(float value) { chooseHorizontal(value, false, true, false, false); }
void MyAddForce::ActivateForwardForce(float value) { chooseHorizontal(value, false, false, true, false); }
void MyAddForce::ActivateBackForce(float value) { chooseHorizontal(value, false, false, false, true); }

void MyAddForce::ActivateUpForce(float value) {
  // The horizontal flags have to be off here, because fixedUpdate() tests them before useUpForce
  // and one left on would win.
  chooseHorizontal(value, false, false, false, false);
  useUpForce = true;
}

void MyAddForce::DisableForces() {
  chooseHorizontal(0, false, false, false, false);
  useUpForce = false;
}

void MyAddForce::fixedUpdate() {
  glm::vec3 direction;
  // The first flag that is set decides, in the order left, right, forward, back, up. An up flag
  // still on from earlier therefore has no effect while a horizontal one is on, and directions are
  // not combined.
  if (useLeftForce) {
    direction = {-1, 0, 0};
  } else if (useRightForce) {
    direction = {1, 0, 0};
  } else if (useForwardForce) {
    direction = {0, 0, 1};
  } else if (useBackForce) {
    direction = {0, 0, -1};
  } else if (useUpForce) {
    direction = {0, 1, 0};
  } else {
    return;
  }
  ApplyForceToReachVelocity(mainPlayerR.get(), direction * targetSpeed, velForce, ForceMode::Force);
}

void MyAddForce::ApplyForceToReachVelocity(Rigidbody* rigidbody, glm::vec3 velocity, float force, ForceMode mode) {
  // A zero velocity has no direction to push along, so such a call does nothing; it does not brake
  // the body.
  if (!rigidbody || force == 0 || glm::length(velocity) == 0) return;
  const glm::vec3 direction = unit(velocity);
  const float drag = rigidbody->drag;
  const float mass = rigidbody->mass;
  const float dt = Time::fixedDeltaTime;
  // force is a gain on the missing velocity. At mass / dt, one step in Force mode closes the whole
  // gap, and more would overshoot. With mass 1 and a step of 0.02 s, a gain of 200 becomes 50.
  force = clampTo(force, -mass / dt, mass / dt);
  // Raised along its own direction to make up for drag.
  const glm::vec3 target = velocity + direction * 0.2f * drag;
  const glm::vec3 current = rigidbody->velocity;
  // A body at rest has no velocity along the target, so the whole target is the gap.
  if (glm::length(current) == 0) {
    rigidbody->addForce(target * force, mode);
    return;
  }
  // The part of the current velocity that already lies along the target.
  const glm::vec3 along = unit(target) * glm::dot(current, target) / glm::length(target);
  // With no drag, a target of (20, 0, 0) and a current velocity of (5, 0, 3), along is (5, 0, 0)
  // and the gap (15, 0, 0), so the 3 along z is left alone.
  rigidbody->addForce((target - along) * force, mode);
}

void MyAddForce::ApplyTorqueToReachRPS(Rigidbody* rigidbody, glm::quat rotation, float rps, float force) {
  if (!rigidbody) return;
  const float angularDrag = rigidbody->angularDrag;
  float unusedAngle = 0;
  glm::vec3 axis;
  toAngleAxis(rotation, unusedAngle, axis);
  const float squared = glm::dot(axis, axis);
  // A rotation of almost nothing has an axis near zero; leaving here also keeps the division by
  // squared further down valid.
  if (force == 0 || squared < 9.9999994e-11f) return;
  // Turns per second become radians per second, with an addition for angular drag: 2 turns and a
  // drag of 0.05 give about 12.57 + 1 = 13.57.
  const float spin = rps * 2 * pi + angularDrag * 20;
  // The body's own limit would otherwise hold it below the wanted spin. It is only ever raised
  // here and is not put back afterwards.
  rigidbody->maxAngularVelocity = std::max(rigidbody->maxAngularVelocity, spin);
  const float limit = 2 * pi * rigidbody->mass / Time::fixedDeltaTime;
  force = clampTo(force, -limit, limit);
  const float current = glm::length(glm::dot(rigidbody->angularVelocity, axis) * axis / squared);
  rigidbody->addTorque(axis * (spin - current) * force);
}

// The result points along the rotation's axis, and its length is the angle in radians. No time
// step enters into it.
glm::vec3 MyAddForce::QuaternionToAngularVelocity(glm::quat rotation) {
  float radians = 0;
  glm::vec3 axis;
  toAngleAxis(rotation, radians, axis);
  // Through degrees and back, as the original arithmetic does.
  const float angle = radians * 57.29578f * 0.017453292f;
  return axis * angle;
}

// Takes a vector whose length is an angle in radians. The angle is converted because angleAxis()
// takes degrees, and a vector of almost no length is given the zero axis.
glm::quat MyAddForce::AngularVelocityToQuaternion(glm::vec3 angularVelocity) {
  const glm::vec3 degrees = angularVelocity * 57.29578f;
  const float angle = glm::length(degrees);
  const glm::vec3 axis = angle > 0.00001f ? degrees / angle : glm::vec3(0);
  return angleAxis(angle, axis);
}

// An empty list skips the loop, so nothing is divided by its zero count and the result is the
// origin.
glm::vec3 MyAddForce::GetCenter(const std::vector<glm::vec3>& points) {
  glm::vec3 center(0);
  const auto count = static_cast<float>(points.size());
  for (const glm::vec3& point : points) center += point / count;
  return center;
}

glm::vec3 MyAddForce::GetNormal(const std::vector<glm::vec3>& points) {
  if (points.size() < 3) return {0, 1, 0};
  const glm::vec3 center = GetCenter(points);
  // Sums of products of the offsets from the centre: the six distinct entries of a symmetric 3x3
  // matrix.
  float xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;
  for (const glm::vec3& point : points) {
    const glm::vec3 r = point - center;
    xx += r.x * r.x;
    xy += r.x * r.y;
    xz += r.x * r.z;
    yy += r.y * r.y;
    yz += r.y * r.z;
    zz += r.z * r.z;
  }
  // Each determinant belongs to solving for the normal with that axis held fixed, and the largest
  // gives the steadiest solution. For (1, 0, 0), (-1, 0, 0), (0, 0, 1) and (0, 0, -1), xx and zz
  // are 2 and the rest 0, so detY is 4, the others 0, and the normal is (0, 1, 0).
  const float detX = yy * zz - yz * yz;
  const float detY = xx * zz - xz * xz;
  const float detZ = xx * yy - xy * xy;
  // Strict comparisons: a tie goes to the later axis.
  glm::vec3 normal;
  if (detX > detY && detX > detZ) {
    normal = {detX, xz * yz - xy * zz, xy * yz - xz * yy};
  } else if (detY > detZ) {
    normal = {xz * yz - xy * zz, detY, xy * xz - yz * xx};
  } else {
    normal = {xy * yz - xz * yy, xy * xz - yz * xx, detZ};
  }
  // Points that all lie on one coordinate axis leave every determinant zero, and the result is
  // then the zero vector, not a direction.
  return unit(normal);
}

}  // namespace esc

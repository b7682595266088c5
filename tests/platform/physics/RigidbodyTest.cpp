/*
 * Pins the arithmetic of a body's step: force and torque modes, gravity, drag, the spin limit, the
 * record of applied forces, and how kinematic and disabled bodies behave. Tests set a body's
 * fields or give it forces, run steps of 0.02 s through the engine and compare the outcome with a
 * value worked out by hand. Bodies made by drifting have no gravity or spin drag, so the effect
 * under test stands alone. Within a step, forces and gravity change the velocity first and drag
 * then scales the result.
 */
#include "PhysicsTestScene.h"

#include "platform/reflect/Declaration.h"

namespace esc {
namespace {

using RigidbodyTest = PhysicsTestScene;

// Compares component by component, so a failure names the axis that is off.
void expectNear(const glm::vec3& found, const glm::vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(found.x, expected.x, tolerance);
  EXPECT_NEAR(found.y, expected.y, tolerance);
  EXPECT_NEAR(found.z, expected.z, tolerance);
}

// Expected results for one mode, used for forces and for torques; in the torque test the
// velocities are angular.
struct ModeCase {
  ForceMode mode;
  glm::vec3 velocityBeforeStep;  // at once for the instant modes
  glm::vec3 velocityAfterStep;
  glm::vec3 recorded;  // only the ordinary continuous mode is recorded
};

// A body of mass 2 given (10, 0, 0) in each mode, over one step of 0.02 s.
TEST_F(RigidbodyTest, ForceModesScaleByMassAndActAtOnceOrOverTheStep) {
  // With mass 2, Force gives 10 / 2 * 0.02 = 0.1 and Acceleration 10 * 0.02 = 0.2. Impulse gives
  // 10 / 2 = 5 and VelocityChange the full 10, both before a step has run.
  const ModeCase cases[] = {
      {ForceMode::Force, {0, 0, 0}, {0.1f, 0, 0}, {10, 0, 0}},
      {ForceMode::Acceleration, {0, 0, 0}, {0.2f, 0, 0}, {0, 0, 0}},
      {ForceMode::Impulse, {5, 0, 0}, {5, 0, 0}, {0, 0, 0}},
      {ForceMode::VelocityChange, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody& body = drifting(object("Body", {0, 0, 0}));
    body.mass = 2;
    body.addForce({10, 0, 0}, c.mode);
    expectNear(body.velocity, c.velocityBeforeStep);
    steps(1);
    expectNear(body.velocity, c.velocityAfterStep);
    expectNear(body.lastStepForce(), c.recorded);
    engine.destroy(body.gameObject());
  }
}

// A body without colliders turns like a unit body, whatever its mass.
TEST_F(RigidbodyTest, TorqueModesOnAUnitBody) {
  const ModeCase cases[] = {
      {ForceMode::Force, {0, 0, 0}, {Time::fixedDeltaTime, 0, 0}, {1, 0, 0}},
      {ForceMode::Acceleration, {0, 0, 0}, {Time::fixedDeltaTime, 0, 0}, {0, 0, 0}},
      {ForceMode::Impulse, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},
      {ForceMode::VelocityChange, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody& body = drifting(object("Body", {0, 0, 0}));
    // A mass other than 1 shows that it is left out: divided by 3, the impulse would give a third
    // of the expected spin.
    body.mass = 3;
    body.addTorque({1, 0, 0}, c.mode);
    expectNear(body.angularVelocity, c.velocityBeforeStep);
    steps(1);
    expectNear(body.angularVelocity, c.velocityAfterStep);
    expectNear(body.lastStepTorque(), c.recorded);
    engine.destroy(body.gameObject());
  }
}

TEST_F(RigidbodyTest, AnAngularImpulseTurnsASolidSphereByItsInertia) {
  GameObject& ball = object("Ball", {0, 0, 0});
  sphere(ball, 0.5f);
  Rigidbody& body = drifting(ball);
  // Must come before the torque, because an impulse is turned into spin at once, with the inertia
  // of that moment: 0.2 / 0.2 = 1.
  body.mass = 2;
  body.addTorque({0, 0.2f, 0}, ForceMode::Impulse);  // I = 2/5 m r^2 = 0.2
  expectNear(body.angularVelocity, {0, 1, 0});
}

struct DragCase {
  float drag;
  float speed;
  float expected;
};

TEST_F(RigidbodyTest, DragScalesVelocityByOneMinusStepTimesDragAndStopsAtZero) {
  // The factor is 1 - 0.02 * drag: 0.9 for 5, 0.5 for 25 and 0 for 50. For 500 it would be -9,
  // which must end at rest and not in reverse.
  const DragCase cases[] = {{0, 10, 10}, {5, 10, 9}, {25, 10, 5}, {50, 10, 0}, {500, 10, 0}};
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.drag);
    Rigidbody& body = drifting(object("Body", {0, 0, 0}), {c.speed, 0, 0});
    body.drag = c.drag;
    body.angularDrag = c.drag;
    // Raised above the spin of 10, which the default limit of 7 would cut before drag could be
    // judged.
    body.maxAngularVelocity = 100;
    body.angularVelocity = {0, c.speed, 0};
    steps(1);
    expectNear(body.velocity, {c.expected, 0, 0});
    expectNear(body.angularVelocity, {0, c.expected, 0});
    engine.destroy(body.gameObject());
  }
}

TEST_F(RigidbodyTest, DragActsAfterTheStepsForcesAndGravity) {
  Rigidbody& body = drifting(object("Body", {0, 0, 0}));
  body.useGravity = true;
  body.drag = 5;
  // The force adds 50 * 0.02 = 1 along x, and drag then leaves 0.9. Were drag applied first, x
  // would be 1.
  body.addForce({50, 0, 0});
  steps(1);
  expectNear(body.velocity, glm::vec3(1, -9.81f * Time::fixedDeltaTime, 0) * 0.9f);
}

TEST_F(RigidbodyTest, SpinIsClampedToTheMaximumAngularVelocity) {
  Rigidbody& body = drifting(object("Body", {0, 0, 0}));
  // This spin has length 50. Clamping to the default 7 scales it by 0.14, to 4.2 and 5.6, and so
  // keeps its direction.
  body.angularVelocity = {0, 30, 40};
  steps(1);
  expectNear(body.angularVelocity, {0, 4.2f, 5.6f});
  body.maxAngularVelocity = 100;
  body.angularVelocity = {0, 30, 40};
  steps(1);
  expectNear(body.angularVelocity, {0, 30, 40});
}

// Hooks that push during each fixed step, as game components do.
class Pusher : public Component {
public:
  static constexpr std::string_view typeName = "PhysicsTestPusher";
  // Needs a Rigidbody on the same object, since the result of the lookup is used without a check.
  void fixedUpdate() override { gameObject().getComponent<Rigidbody>()->addForce({1, 0, 0}); }
};

TEST_F(RigidbodyTest, TheRecordHoldsWhatTheLastStepIntegratedFromHooksAndBetweenFrames) {
  GameObject& pushed = object("Body", {0, 0, 0});
  Rigidbody& body = drifting(pushed);
  pushed.addComponent<Pusher>();
  steps(1);  // the pusher starts in this frame's start pass, ahead of the step
  expectNear(body.lastStepForce(), {1, 0, 0});

  // Forces given between frames add up with each other and with the hook's push in the next step,
  // giving (1, 2, 3).
  body.addForce({0, 2, 0});
  body.addForce({0, 0, 3});
  body.addTorque({4, 0, 0});
  steps(1);
  expectNear(body.lastStepForce(), {1, 2, 3});
  expectNear(body.lastStepTorque(), {4, 0, 0});

  // Nothing new was given, so the record falls back to the hook's push alone: it covers one step
  // and does not build up.
  steps(1);
  expectNear(body.lastStepForce(), {1, 0, 0});
  expectNear(body.lastStepTorque(), {0, 0, 0});

  // A frame too short for a fixed step leaves the record, and the force waits for the next step.
  body.addForce({0, 5, 0});
  engine.runFrame(0.005);
  expectNear(body.lastStepForce(), {1, 0, 0});
  // Together with the 0.005 before, this makes up one fixed step of 0.02. The record's x is 1 and
  // not 2, so the hook ran once over the two frames.
  engine.runFrame(0.015);
  expectNear(body.lastStepForce(), {1, 5, 0});
}

TEST_F(RigidbodyTest, GravityIsTheWorldsAndCanBeChangedOrIgnoredPerBody) {
  EXPECT_EQ(PhysicsWorld::of(engine).gravity(), glm::vec3(0, -9.81f, 0));
  Rigidbody& falling = object("Falling", {0, 10, 0}).addComponent<Rigidbody>();
  falling.angularDrag = 0;
  Rigidbody& floating = drifting(object("Floating", {5, 10, 0}));
  // Set after both bodies exist and still used for the next step: 2 * 0.02 = 0.04 along z, with
  // nothing left of the old pull along y.
  PhysicsWorld::of(engine).setGravity({0, 0, 2});
  steps(1);
  expectNear(falling.velocity, {0, 0, 0.04f});
  expectNear(floating.velocity, {0, 0, 0});
}

TEST_F(RigidbodyTest, VelocitySetBetweenStepsIsWhatTheStepMoves) {
  Rigidbody& body = drifting(object("Body", {0, 0, 0}));
  // Puts the body into the world at rest first, so the velocity written afterwards has to reach a
  // body already being simulated. Ten steps at 5 then cover 1 m.
  steps(1);
  body.velocity = {5, 0, 0};
  steps(10);
  expectNear(body.transform().position(), {1, 0, 0}, 1e-4f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndIgnoresForces) {
  GameObject& platform = object("Platform", {0, 2, 0});
  box(platform, {2, 0.2f, 2});
  Rigidbody& body = platform.addComponent<Rigidbody>();
  body.isKinematic = true;
  // The platform also keeps its default gravity, so staying at y = 2 shows that neither pull nor
  // push moves it.
  body.addForce({100, 0, 0});
  steps(5);
  expectNear(platform.transform().position(), {0, 2, 0});
  platform.transform().setPosition({3, 2, 0});
  steps(1);
  expectNear(platform.transform().position(), {3, 2, 0});
}

// A paddle moved 0.1 per step, 5 units a second, into a crate resting against it.
TEST_F(RigidbodyTest, AMovingKinematicBodyPushesOthersAtItsOwnSpeed) {
  GameObject& paddle = object("Paddle", {0, 0, 0});
  box(paddle, {1, 1, 1});
  paddle.addComponent<Rigidbody>().isKinematic = true;
  // The two unit boxes start face to face, with their centres exactly 1 apart.
  GameObject& crate = object("Crate", {1, 0, 0});
  box(crate, {1, 1, 1});
  Rigidbody& body = drifting(crate);
  for (int i = 1; i <= 10; ++i) {
    // The paddle has no velocity set: its speed of 0.1 / 0.02 = 5 has to come from the change of
    // its transform between steps.
    paddle.transform().setPosition({0.1f * static_cast<float>(i), 0, 0});
    steps(1);
  }
  EXPECT_NEAR(body.velocity.x, 5, 0.5f);
  // The centres may come closer than 1 by no more than 0.01, so the crate is pushed ahead and not
  // sunk into.
  EXPECT_GE(crate.transform().position().x - paddle.transform().position().x, 0.99f);
}

// Its speed counts from where it last was, not from where it joined the world.
TEST_F(RigidbodyTest, ABodyMadeKinematicWhereItRestsPushesNothing) {
  GameObject& mover = object("Mover", {0, 0, 0});
  box(mover, {1, 1, 1});
  Rigidbody& moving = drifting(mover);
  steps(1);
  // Moves the body well away from where it joined. Measured from there, its speed on turning
  // kinematic would be 10 / 0.02 = 500, and the crate beside it would be thrown.
  mover.transform().setPosition({10, 0, 0});
  // These steps let the new place become its last known one before it turns kinematic.
  steps(3);
  GameObject& crate = object("Crate", {11, 0, 0});
  box(crate, {1, 1, 1});
  Rigidbody& body = drifting(crate);
  moving.isKinematic = true;
  steps(1);
  EXPECT_LT(glm::length(body.velocity), 0.1f);
}

TEST_F(RigidbodyTest, ADisabledRigidbodyLeavesItsCollidersStaticInTheWorld) {
  floor();
  GameObject& crate = object("Crate", {0, 5, 0});
  box(crate, {1, 1, 1});
  Rigidbody& body = crate.addComponent<Rigidbody>();
  // The crate stays in the air for 0.4 s, in which a live body would have fallen about 0.8 m.
  body.setEnabled(false);
  steps(20);
  expectNear(crate.transform().position(), {0, 5, 0});
  // Enabling the body again makes the same collider dynamic, and the crate starts to fall.
  body.setEnabled(true);
  steps(20);
  EXPECT_LT(crate.transform().position().y, 5);
}

}  // namespace
}  // namespace esc

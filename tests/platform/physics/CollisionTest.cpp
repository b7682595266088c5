/*
 * Runs whole scenes through the engine to check that solid colliders hold bodies up, stop them and
 * carry them. Each test builds its objects, steps the world long enough for the motion to settle
 * or show, then compares transforms with the position the geometry dictates. Colliders without a
 * body act as static ground or walls, and tests also move or disable one after contact has begun.
 */
#include "PhysicsTestScene.h"

namespace esc {
namespace {

using CollisionTest = PhysicsTestScene;

struct RestCase {
  const char* name;
  int shape;  // 0 box, 1 sphere, 2 capsule
  glm::vec3 scale;
  glm::vec3 center;
  // Height of the object's origin at rest, which differs from half the shape's height when the
  // collider is off centre.
  float restingY;
};

TEST_F(CollisionTest, AFallingBodyComesToRestOnTheFloor) {
  floor();
  // A resting origin is half the scaled height minus the centre's offset: 1.0 for the box scaled
  // by 2, and 0.5 - 0.5 = 0 for the box off its centre.
  const RestCase cases[] = {
      {"unit box", 0, {1, 1, 1}, {0, 0, 0}, 0.5f},
      {"box scaled by 2", 0, {2, 2, 2}, {0, 0, 0}, 1.0f},
      {"box off its centre", 0, {1, 1, 1}, {0, 0.5f, 0}, 0.0f},
      {"sphere", 1, {1, 1, 1}, {0, 0, 0}, 0.5f},
      {"upright capsule", 2, {1, 1, 1}, {0, 0, 0}, 1.0f},
  };
  float x = -15;
  for (const RestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The increment puts the objects at x = -9, -3, 3, 9 and 15, clear of one another and within
    // the floor's 20 to either side. Earlier ones stay in the world.
    GameObject& falling = object(c.name, {x += 6, 3, 0});
    falling.transform().setLocalScale(c.scale);
    Collider* collider = nullptr;
    if (c.shape == 0) collider = &box(falling, {1, 1, 1});
    if (c.shape == 1) collider = &sphere(falling, 0.5f);
    if (c.shape == 2) collider = &falling.addComponent<CapsuleCollider>();
    collider->center = c.center;
    Rigidbody& body = falling.addComponent<Rigidbody>();
    steps(150);
    EXPECT_NEAR(falling.transform().position().y, c.restingY, 0.02f);
    EXPECT_NEAR(falling.transform().position().x, x, 0.02f);
    EXPECT_NEAR(glm::length(body.velocity), 0, 0.05f);
  }
}

TEST_F(CollisionTest, ACapsuleWalkingIntoAWallIsStoppedByIt) {
  floor();
  GameObject& wall = object("Wall", {3, 2, 0});
  box(wall, {1, 4, 10});  // its face at x = 2.5
  GameObject& player = object("Player", {0, 1, 0});
  player.addComponent<CapsuleCollider>();
  Rigidbody& body = player.addComponent<Rigidbody>();
  body.freezeRotation = true;
  for (int i = 0; i < 100; ++i) {
    // Set again before each step because the wall takes this speed away. The default radius 0.5
    // stops the centre at 2.5 - 0.5 = 2.
    body.velocity.x = 4;
    steps(1);
  }
  EXPECT_NEAR(player.transform().position().x, 2.0f, 0.03f);
  EXPECT_NEAR(player.transform().position().y, 1.0f, 0.03f);
  EXPECT_EQ(player.transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(CollisionTest, AStaticColliderMovedByItsTransformLiftsTheBodyOnIt) {
  GameObject& ground = floor();
  GameObject& crate = object("Crate", {0, 0.5f, 0});
  box(crate, {1, 1, 1});
  crate.addComponent<Rigidbody>();
  steps(20);
  // The floor moves up under the crate: the crate is carried along, not left inside it.
  ground.transform().setPosition({0, 0, 0});
  // The floor's top is now at 0.5, so the crate's centre belongs at 0.5 + 0.5 = 1.
  steps(30);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
}

TEST_F(CollisionTest, ADisabledColliderNoLongerHolds) {
  GameObject& ground = floor();
  GameObject& crate = object("Crate", {0, 0.5f, 0});
  box(crate, {1, 1, 1});
  crate.addComponent<Rigidbody>();
  steps(10);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  ground.getComponent<BoxCollider>()->setEnabled(false);
  // Ten steps of free fall cover about 0.22 m, which takes the centre from 0.5 to just under 0.3.
  steps(10);
  EXPECT_LT(crate.transform().position().y, 0.3f);
}

TEST_F(CollisionTest, CollidersOnChildObjectsMoveWithTheParentsBody) {
  floor();
  GameObject& cart = object("Cart", {0, 3, 0});
  Rigidbody& body = cart.addComponent<Rigidbody>();
  // Without this the cart could tip over its single round wheel and the two heights would no
  // longer hold.
  body.freezeRotation = true;
  // The wheel's centre is 0.5 below the cart's origin and its radius is 0.5, so the cart rests at
  // 1.
  GameObject& wheel = object("Wheel", {0, 2.5f, 0}, &cart.transform());
  sphere(wheel, 0.5f);
  steps(150);
  EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace esc

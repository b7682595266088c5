/*
 * Checks how a collider and its object's transform become one placed shape, and how two such
 * shapes compare. ColliderShape::of is given either no frame, for a placement in the world, or a
 * body's transform, for a placement relative to it. No physics step runs here: the shapes are read
 * straight from the transforms as they stand.
 */
#include "PhysicsTestScene.h"

#include "platform/physics/ColliderShape.h"

namespace esc {
namespace {

using ColliderShapeTest = PhysicsTestScene;

TEST_F(ColliderShapeTest, ABoxTakesTheObjectsScaleOnEachAxisAndMirroringDoesNotTurnItInsideOut) {
  GameObject& crate = object("Crate", {1, 2, 3});
  crate.transform().setLocalScale({2, -3, 0.5f});
  // Sizes take the absolute scale, giving 1*2, 1*3 and 2*0.5. The centre keeps the sign: 1 * -3
  // added to the object's y of 2 gives -1.
  BoxCollider& collider = box(crate, {1, 1, 2});
  collider.center = {0, 1, 0};
  const ColliderShape shape = ColliderShape::of(collider, nullptr);
  EXPECT_EQ(shape.kind, ColliderShape::Kind::Box);
  EXPECT_EQ(shape.size, glm::vec3(2, 3, 1));
  EXPECT_EQ(shape.position, glm::vec3(1, -1, 3));  // the centre is scaled with the object
}

struct RoundCase {
  const char* name;
  glm::vec3 scale;
  int direction;
  int axis;
  float radius;
  float height;
};

TEST_F(ColliderShapeTest, RoundShapesTakeTheLargestScaleAcrossThem) {
  // The capsules keep their default radius 0.5 and height 2. Lying along x, the scale 4 on y makes
  // the radius 2, and the height of 2 is raised to the two caps, 4.
  const RoundCase cases[] = {
      {"upright", {1, 1, 1}, 1, 1, 0.5f, 2},
      {"stretched along its axis", {1, 3, 1}, 1, 1, 0.5f, 6},
      {"widened across", {2, 1, 0.5f}, 1, 1, 1, 2},
      {"lying along x, scaled along y", {1, 4, 1}, 0, 0, 2, 4},  // never shorter than its caps
      {"a direction past z keeps to z", {1, 1, 3}, 7, 2, 0.5f, 6},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& holder = object(c.name, {0, 0, 0});
    holder.transform().setLocalScale(c.scale);
    auto& capsule = holder.addComponent<CapsuleCollider>();
    capsule.direction = c.direction;
    const ColliderShape shape = ColliderShape::of(capsule, nullptr);
    EXPECT_EQ(shape.axis, c.axis);
    EXPECT_FLOAT_EQ(shape.radius, c.radius);
    EXPECT_FLOAT_EQ(shape.height, c.height);
  }
  GameObject& ball = object("Ball", {0, 0, 0});
  // A sphere has no axis to leave out, so the largest of the three scales counts: 0.5 * 3.
  ball.transform().setLocalScale({1, 2, 3});
  EXPECT_FLOAT_EQ(ColliderShape::of(sphere(ball, 0.5f), nullptr).radius, 1.5f);
}

TEST_F(ColliderShapeTest, APlacementInABodysFrameIsRelativeToThatObject) {
  GameObject& cart = object("Cart", {10, 0, 0});
  cart.transform().setEulerAngles({0, 90, 0});
  GameObject& bumper = object("Bumper", {10, 0, 2}, &cart.transform());
  // The bumper is 2 along the world's z from the cart. Undoing the cart's quarter turn about y
  // maps +z to -x, hence (-2, 0, 0).
  const ColliderShape shape = ColliderShape::of(sphere(bumper, 0.5f), &cart.transform());
  EXPECT_NEAR(shape.position.x, -2, 1e-5f);
  EXPECT_NEAR(shape.position.y, 0, 1e-5f);
  EXPECT_NEAR(shape.position.z, 0, 1e-5f);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(shape.rotation, glm::quat(1, 0, 0, 0))), 1, 1e-6f);
}

TEST_F(ColliderShapeTest, NearToleratesRoundingButNotAMove) {
  ColliderShape a;
  a.size = {1, 1, 1};
  a.position = {100, 0, 0};
  ColliderShape b = a;
  b.position.x += 0.0001f;
  EXPECT_TRUE(a.near(b));
  b.position.x += 0.01f;
  EXPECT_FALSE(a.near(b));
  ColliderShape c = a;
  // The same 0.0001 that passes as rounding in a position counts as a change in a size.
  c.size.x = 1.0001f;
  EXPECT_FALSE(a.near(c));
}

}  // namespace
}  // namespace esc

#include "PhysicsTestScene.h"

#include "platform/scene/Layers.h"

namespace esc {
namespace {

class RaycastTest : public PhysicsTestScene {
protected:
  // A unit box on the "Button" layer at z = 5, its near face at z = 4.5.
  void SetUp() override {
    button = &object("Button", {0, 0, 5});
    button->setLayer(Layers::nameToLayer("Button"));
    box(*button, {1, 1, 1});
  }
  bool cast(const glm::vec3& origin, const glm::vec3& direction, std::uint32_t mask, float reach = 100,
            bool triggers = false) {
    hit = {};
    return PhysicsWorld::of(engine).raycast(origin, direction, reach, mask, hit, triggers);
  }

  GameObject* button = nullptr;
  RaycastHit hit;
};

TEST_F(RaycastTest, ARayHitsALayerOnItsMaskAndMissesItOtherwise) {
  const std::uint32_t buttons = Layers::mask({"Button"});
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, buttons));
  EXPECT_EQ(hit.collider, button->getComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, Layers::mask({"Default"})));
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, 0));
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, Layers::mask({"Default", "Button"})));
}

TEST_F(RaycastTest, TheNearestColliderOnTheMaskWinsAndOthersAreLookedThrough) {
  GameObject& pane = object("Pane", {0, 0, 2});
  box(pane, {4, 4, 0.2f});
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
  EXPECT_EQ(&hit.collider->gameObject(), &pane);
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, Layers::mask({"Button"})));
  EXPECT_EQ(&hit.collider->gameObject(), button);
}

TEST_F(RaycastTest, ARayMissesWhatLiesBeyondItsReachOrBesideIt) {
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, ~0u, 4.4f));
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u, 4.6f));
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, -1}, ~0u));
  EXPECT_FALSE(cast({2, 0, 0}, {0, 0, 1}, ~0u));
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 0}, ~0u));
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 7}, ~0u));  // any length of direction
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenAskedFor) {
  GameObject& zone = object("Zone", {0, 0, 2});
  box(zone, {1, 1, 1}, true);
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
  EXPECT_EQ(&hit.collider->gameObject(), button);
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u, 100, true));
  EXPECT_EQ(&hit.collider->gameObject(), &zone);
}

TEST_F(RaycastTest, ARayFromInsideAColliderLooksPastIt) {
  GameObject& player = object("Player", {0, 0, 0});
  player.addComponent<CapsuleCollider>();
  drifting(player);
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
  EXPECT_EQ(&hit.collider->gameObject(), button);
}

TEST_F(RaycastTest, ARayFindsTheChildColliderOfABodyAndFollowsWhatMovedBeforeTheStep) {
  GameObject& cart = object("Cart", {10, 0, 0});
  drifting(cart);
  GameObject& bumper = object("Bumper", {10, 0, 5}, &cart.transform());
  bumper.setLayer(Layers::nameToLayer("Button"));
  sphere(bumper, 0.5f);
  GameObject& body = object("Body", {10, 0, 8}, &cart.transform());
  box(body, {1, 1, 1});
  ASSERT_TRUE(cast({10, 0, 0}, {0, 0, 1}, Layers::mask({"Button"})));
  EXPECT_EQ(&hit.collider->gameObject(), &bumper);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  cart.transform().setPosition({20, 0, 0});
  EXPECT_FALSE(cast({10, 0, 0}, {0, 0, 1}, Layers::mask({"Button"})));
  ASSERT_TRUE(cast({20, 0, 0}, {0, 0, 1}, ~0u));
  EXPECT_EQ(&hit.collider->gameObject(), &bumper);
}

TEST_F(RaycastTest, ADisabledColliderIsNotHit) {
  button->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
  button->getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
}

}  // namespace
}  // namespace esc

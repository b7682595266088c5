/*
 * Checks which collider a ray reports, at what distance, and how layers, reach, triggers and late
 * changes affect the answer. The fixture puts one button in front of the origin, and tests add
 * objects before, behind or beside it. They cast through one helper that stores the result in hit,
 * then read that. Many casts run with no step since the last change, so a ray has to see
 * transforms and colliders as they are now.
 */
#include "PhysicsTestScene.h"

#include "platform/scene/Layers.h"

#include <functional>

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
    // Cleared first so that a miss cannot leave the previous cast's collider or distance to be
    // read.
    hit = {};
    return PhysicsWorld::of(engine).raycast(origin, direction, reach, mask, hit, triggers);
  }

  // The engine owns the object; this is a plain pointer to it, set anew in SetUp.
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
  // A mask with no bits set names no layer, so nothing can be hit.
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, 0));
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, Layers::mask({"Default", "Button"})));
}

TEST_F(RaycastTest, TheNearestColliderOnTheMaskWinsAndOthersAreLookedThrough) {
  // The pane's near face is at z = 1.9, ahead of the button's 4.5. It wins when every layer is
  // allowed and is ignored when its layer is off the mask.
  GameObject& pane = object("Pane", {0, 0, 2});
  box(pane, {4, 4, 0.2f});
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
  EXPECT_EQ(&hit.collider->gameObject(), &pane);
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, Layers::mask({"Button"})));
  EXPECT_EQ(&hit.collider->gameObject(), button);
}

TEST_F(RaycastTest, ARayMissesWhatLiesBeyondItsReachOrBesideIt) {
  // The two reaches lie on either side of the button's near face at 4.5, so the limit itself is
  // tested to within 0.1.
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, ~0u, 4.4f));
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u, 4.6f));
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, -1}, ~0u));
  EXPECT_FALSE(cast({2, 0, 0}, {0, 0, 1}, ~0u));
  // A direction of zero length points nowhere and is answered with a miss.
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 0}, ~0u));
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 7}, ~0u));  // any length of direction
  // The distance is in world units, not in multiples of the direction given, which would be 4.5 /
  // 7.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenAskedFor) {
  GameObject& zone = object("Zone", {0, 0, 2});
  box(zone, {1, 1, 1}, true);
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
  // The zone's near face is at 1.5, so the ray had to pass through it to report the button.
  EXPECT_EQ(&hit.collider->gameObject(), button);
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u, 100, true));
  EXPECT_EQ(&hit.collider->gameObject(), &zone);
}

TEST_F(RaycastTest, ARayFromInsideAColliderLooksPastIt) {
  GameObject& player = object("Player", {0, 0, 0});
  // The default capsule surrounds the origin, so the ray starts inside it.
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
  // A second collider under the same cart, but on another layer: the mask has to be applied to the
  // single collider, not to the body as a whole.
  GameObject& body = object("Body", {10, 0, 8}, &cart.transform());
  box(body, {1, 1, 1});
  ASSERT_TRUE(cast({10, 0, 0}, {0, 0, 1}, Layers::mask({"Button"})));
  EXPECT_EQ(&hit.collider->gameObject(), &bumper);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  // No step follows the move, yet the old place must be empty and the new one occupied. In the
  // last cast the bumper at 4.5 hides the box behind it at 7.5.
  cart.transform().setPosition({20, 0, 0});
  EXPECT_FALSE(cast({10, 0, 0}, {0, 0, 1}, Layers::mask({"Button"})));
  ASSERT_TRUE(cast({20, 0, 0}, {0, 0, 1}, ~0u));
  EXPECT_EQ(&hit.collider->gameObject(), &bumper);
}

TEST_F(RaycastTest, ADisabledColliderIsNotHit) {
  button->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
  // Both switches take effect in the very next ray, without a step between.
  button->getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
}

// The world places a collider again only when something it is made of changed since it last
// did: each change below shows in the very next ray, after a ray that placed it as it was.
TEST_F(RaycastTest, ARaySeesEveryChangeThatMovesOrReshapesACollider) {
  // One change to a box hanging under a parent, with the distance the ray should find afterwards.
  struct Case {
    const char* change;
    std::function<void(GameObject& stand, GameObject& post, BoxCollider& collider)> apply;
    float distance;  // to the near face along +z from the origin; negative for a miss
  };
  // The post starts at z = 5 with its face at 4.5. Scaling the parent by 2 along z moves the
  // centre to 10 and makes the half depth 1, so the face is at 9. A size of 3 gives 5 - 1.5 = 3.5.
  // The parent's quarter turn swings the post to x = 5, off the ray.
  const Case cases[] = {
      {"nothing", [](GameObject&, GameObject&, BoxCollider&) {}, 4.5f},
      {"its own move", [](GameObject&, GameObject& post, BoxCollider&) { post.transform().setLocalPosition({0, 0, 7}); }, 6.5f},
      {"its parent's move", [](GameObject& stand, GameObject&, BoxCollider&) { stand.transform().setPosition({0, 0, 1}); }, 5.5f},
      {"its parent's scale",
       [](GameObject& stand, GameObject&, BoxCollider&) { stand.transform().setLocalScale({1, 1, 2}); }, 9.0f},
      {"its parent's turn",
       [](GameObject& stand, GameObject&, BoxCollider&) { stand.transform().setEulerAngles({0, 90, 0}); }, -1},
      {"a new parent",
       [](GameObject&, GameObject& post, BoxCollider&) {
         GameObject& shelf = post.engine().createObject("Shelf");
         shelf.transform().setPosition({0, 0, 2});
         // With false the post keeps its local position, so it lands at 2 + 5 = 7 and its face at
         // 6.5.
         post.transform().setParent(&shelf.transform(), false);
       },
       6.5f},
      {"its size", [](GameObject&, GameObject&, BoxCollider& collider) { collider.size = {1, 1, 3}; }, 3.5f},
      {"its centre", [](GameObject&, GameObject&, BoxCollider& collider) { collider.center = {0, 0, -1}; }, 3.5f},
      {"becoming a trigger", [](GameObject&, GameObject&, BoxCollider& collider) { collider.isTrigger = true; }, -1},
  };
  // The button sits exactly where the post will be and would turn the expected misses into hits.
  button->setActive(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    GameObject& stand = object("Stand", {0, 0, 0});
    GameObject& post = object("Post", {0, 0, 5}, &stand.transform());
    BoxCollider& collider = box(post, {1, 1, 1});
    // This first ray makes the world place the collider, so the second shows whether the change
    // was noticed.
    ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    c.apply(stand, post, collider);
    if (c.distance < 0) {
      EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
    } else {
      ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, ~0u));
      EXPECT_EQ(hit.collider, &collider);
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
    engine.destroy(stand);
    // In the case with a new parent the post no longer hangs under the stand, so its root, the
    // shelf, has to be removed as well.
    engine.destroy(post.transform().root().gameObject());
    // Runs a frame between cases so that the next post does not share its place with the old one.
    steps(1);
  }
}

}  // namespace
}  // namespace esc

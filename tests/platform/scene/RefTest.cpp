/*
 * Checks that a Ref to an object, a transform or a component gives back the live pointer until its
 * target is destroyed, and from then on reads as missing, even when newer objects take over the
 * freed slot. The fixture gives each test a fresh Engine, and destroyNow pairs the destroy call
 * with one frame before the tests look at their refs again.
 */
#include "platform/core/Ref.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class Marker : public Component {
public:
  static constexpr std::string_view typeName = "RefMarker";
};

class RefTest : public ::testing::Test {
protected:
  void destroyNow(GameObject& object) {
    engine.destroy(object);
    engine.runFrame(0.1);
  }

  Engine engine;
};

TEST_F(RefTest, NeverSetReadsAsMissing) {
  Ref<GameObject> object;
  Ref<Marker> component(nullptr);
  EXPECT_FALSE(object);
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_FALSE(object.id().isSet());
  EXPECT_FALSE(component);
}

TEST_F(RefTest, ResolvesWhileAliveAndReadsAsMissingOnceDestroyed) {
  GameObject& object = engine.createObject("O");
  Marker& marker = object.addComponent<Marker>();
  Ref<GameObject> toObject(&object);
  Ref<Transform> toTransform(&object.transform());
  Ref<Marker> toComponent(&marker);
  EXPECT_EQ(toObject.get(), &object);
  EXPECT_EQ(toTransform.get(), &object.transform());
  EXPECT_EQ(toComponent.get(), &marker);

  destroyNow(object);
  EXPECT_FALSE(toObject);
  EXPECT_FALSE(toTransform);
  EXPECT_FALSE(toComponent);
}

TEST_F(RefTest, ResetForgetsTheObject) {
  GameObject& object = engine.createObject("O");
  Ref<GameObject> ref(&object);
  ref.reset();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(ref.id().isSet());
}

TEST_F(RefTest, StaleReferenceNeverResolvesToANewerObject) {
  GameObject& object = engine.createObject("Old");
  Ref<GameObject> stale(&object);
  Ref<Marker> staleComponent(&object.addComponent<Marker>());
  // Taken before the destroy, to compare its slot index with the ids of the newer objects.
  const ObjectId oldId = stale.id();
  destroyNow(object);

  // Newer objects reuse the freed handle slots; the stale ids must match none of them.
  std::vector<GameObject*> newer;
  for (int i = 0; i < 50; ++i) {
    GameObject& made = engine.createObject("New");
    made.addComponent<Marker>();
    newer.push_back(&made);
  }
  bool slotReused = false;
  for (GameObject* made : newer) {
    // Either an object or its transform may land on the old index, so both ids are compared.
    slotReused = slotReused || made->id().index == oldId.index || made->transform().id().index == oldId.index;
  }
  // Without a reused slot the two checks below would prove nothing about stale ids.
  EXPECT_TRUE(slotReused);
  EXPECT_FALSE(stale);
  EXPECT_FALSE(staleComponent);
}

TEST_F(RefTest, EqualWhenNamingTheSameLiveObject) {
  GameObject& a = engine.createObject("A");
  GameObject& b = engine.createObject("B");
  // The operands are separately built refs, so equality must come from what they name.
  EXPECT_TRUE(Ref<GameObject>(&a) == Ref<GameObject>(&a));
  EXPECT_FALSE(Ref<GameObject>(&a) == Ref<GameObject>(&b));
}

}  // namespace
}  // namespace esc

/*
 * Copies object trees with Engine::instantiate and checks what a copy keeps, what it changes and
 * when it wakes. Sources are both detached templates from makeTemplate and live objects in the
 * active scene, since either can be copied. The Holder component carries fields of several kinds
 * the copier must handle: plain values, references to objects and components, a raw pointer, a
 * list and a shared record. Its declare() decides what is copied, so a field left out there starts
 * at its default in the copy.
 */
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

namespace esc {
namespace {

struct Stats {
  int hits = 0;
  std::string note;
  static constexpr std::string_view typeName = "Stats";
  static void declare(Record<Stats>& r) { r.field("hits", &Stats::hits).field("note", &Stats::note); }
};

// undeclared and awakes are not in declare(), so a copy starts them at 0: the first proves that
// copying goes through the declaration, the second counts the copy's own awakes.
class Holder : public Component {
public:
  static constexpr std::string_view typeName = "CopyHolder";
  static void declare(Declaration<Holder>& d) {
    d.field("value", &Holder::value)
        .field("self", &Holder::self)
        .field("inner", &Holder::inner)
        .field("outer", &Holder::outer)
        .field("innerTransform", &Holder::innerTransform)
        .field("peer", &Holder::peer)
        .field("raw", &Holder::raw)
        .field("list", &Holder::list)
        .field("stats", &Holder::stats);
  }

  void awake() override { ++awakes; }

  int value = 0;
  int undeclared = 0;
  int awakes = 0;
  Ref<GameObject> self, inner, outer;
  Ref<Transform> innerTransform;
  Ref<Holder> peer;
  // A plain pointer to a component; the copier has to redirect it just like the Ref fields.
  Holder* raw = nullptr;
  std::vector<Ref<GameObject>> list;
  std::shared_ptr<Stats> stats;
};

::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected) {
  // Compares per axis: a difference up to 1e-4 on x, y and z passes, and one axis beyond it fails.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(1e-4f)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

::testing::AssertionResult sameRotation(const glm::quat& actual, const glm::quat& expected) {
  // q and -q are the same rotation, so their dot product may be 1 or -1; the inner abs accepts
  // both.
  if (std::abs(std::abs(glm::dot(actual, expected)) - 1) < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

class InstantiateTest : public ::testing::Test {
protected:
  // A template "Crate" with a child "Lid", built detached as a scene file builds its templates.
  GameObject& makeTemplate() {
    GameObject& root = engine.createDetached("Crate");
    GameObject& lid = engine.createDetached("Lid");
    engine.attachDetached(lid.transform(), root.transform());
    root.transform().setLocalPosition({1, 2, 3});
    lid.transform().setLocalPosition({0, 1, 0});
    return root;
  }

  Engine engine;
  // Declared after engine because its initializer uses it; members are built in declaration order.
  GameObject& other = engine.createObject("Other");
};

TEST_F(InstantiateTest, CopyKeepsTheNameAndBecomesTheLastRootOrChild) {
  GameObject& tpl = makeTemplate();
  GameObject* asRoot = engine.instantiate(tpl);
  ASSERT_NE(asRoot, nullptr);
  EXPECT_EQ(asRoot->name(), "Crate");
  EXPECT_EQ(asRoot->transform().child(0)->gameObject().name(), "Lid");
  // Other was made with the fixture, so being last shows that the copy was appended to the roots.
  EXPECT_EQ(engine.activeScene().roots().back(), asRoot);
  EXPECT_FALSE(asRoot->isTemplate());
  EXPECT_TRUE(tpl.isTemplate());

  // Gives the parent a child beforehand, so that the copy must land at index 1 and not merely at
  // 0.
  engine.createObject("First", &other.transform());
  GameObject* asChild = engine.instantiate(*asRoot, &other.transform());
  EXPECT_EQ(asChild->name(), "Crate");
  EXPECT_EQ(other.transform().childCount(), 2u);
  EXPECT_EQ(other.transform().child(1), &asChild->transform());
  EXPECT_EQ(asChild->scene(), &engine.activeScene());
}

TEST_F(InstantiateTest, UnderAParentItIsPlacedAsTheOriginalIsRelativeToItsParent) {
  // With a moved, turned and doubled parent, local and world values differ, so a copy that kept
  // its world place would fail below.
  other.transform().setPosition({10, 0, 0});
  other.transform().setEulerAngles({0, 90, 0});
  other.transform().setLocalScale({2, 2, 2});
  GameObject* copy = engine.instantiate(makeTemplate(), &other.transform());
  EXPECT_TRUE(near(copy->transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(near(copy->transform().localScale(), {1, 1, 1}));
  EXPECT_TRUE(near(copy->transform().position(), other.transform().transformPoint({1, 2, 3})));

  GameObject& holder = engine.createObject("Holder");
  GameObject& live = engine.createObject("Live", &holder.transform());
  live.transform().setLocalPosition({0, 0, 5});
  live.transform().setLocalEulerAngles({0, 0, 45});
  GameObject* liveCopy = engine.instantiate(live, &other.transform());
  EXPECT_TRUE(near(liveCopy->transform().localPosition(), {0, 0, 5}));
  EXPECT_TRUE(sameRotation(liveCopy->transform().localRotation(), live.transform().localRotation()));
}

TEST_F(InstantiateTest, AtAWorldPositionAndRotationWithAndWithoutAParent) {
  const glm::vec3 position(4, 5, 6);
  const glm::quat rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  GameObject* loose = engine.instantiate(makeTemplate(), position, rotation);
  EXPECT_TRUE(near(loose->transform().position(), position));
  EXPECT_TRUE(sameRotation(loose->transform().rotation(), rotation));
  EXPECT_EQ(loose->transform().parent(), nullptr);

  // Position and rotation are in world space, so the local values have to undo this parent's move,
  // turn and scale.
  other.transform().setPosition({1, 0, 0});
  other.transform().setEulerAngles({0, 90, 0});
  other.transform().setLocalScale({2, 2, 2});
  GameObject* placed = engine.instantiate(makeTemplate(), position, rotation, &other.transform());
  EXPECT_EQ(placed->transform().parent(), &other.transform());
  EXPECT_TRUE(near(placed->transform().position(), position));
  EXPECT_TRUE(sameRotation(placed->transform().rotation(), rotation));
  // The child keeps its place relative to the copied root.
  EXPECT_TRUE(near(placed->transform().child(0)->localPosition(), {0, 1, 0}));
}

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointIntoItAndOutsideOnesStay) {
  GameObject& tpl = makeTemplate();
  GameObject& lid = tpl.transform().child(0)->gameObject();
  Holder& rootHolder = tpl.addComponent<Holder>();
  Holder& lidHolder = lid.addComponent<Holder>();
  rootHolder.self = &tpl;
  rootHolder.inner = &lid;
  // outer and the third list entry name an object outside the copied tree; there is no counterpart
  // to switch to, so they must still name it in the copy.
  rootHolder.outer = &other;
  rootHolder.innerTransform = &lid.transform();
  rootHolder.peer = &lidHolder;
  rootHolder.raw = &lidHolder;
  rootHolder.list = {&tpl, &lid, &other};
  // Together with rootHolder.peer this makes a cycle between parent and child, so neither copying
  // order alone would resolve both references.
  lidHolder.peer = &rootHolder;

  GameObject* copy = engine.instantiate(tpl);
  GameObject& copyLid = copy->transform().child(0)->gameObject();
  Holder& copied = *copy->getComponent<Holder>();
  Holder& copiedLid = *copyLid.getComponent<Holder>();
  EXPECT_EQ(copied.self.get(), copy);
  EXPECT_EQ(copied.inner.get(), &copyLid);
  EXPECT_EQ(copied.outer.get(), &other);
  EXPECT_EQ(copied.innerTransform.get(), &copyLid.transform());
  EXPECT_EQ(copied.peer.get(), &copiedLid);
  EXPECT_EQ(copied.raw, &copiedLid);
  ASSERT_EQ(copied.list.size(), 3u);
  EXPECT_EQ(copied.list[0].get(), copy);
  EXPECT_EQ(copied.list[1].get(), &copyLid);
  EXPECT_EQ(copied.list[2].get(), &other);
  EXPECT_EQ(copiedLid.peer.get(), &copied);
  // The template itself is untouched.
  EXPECT_EQ(rootHolder.inner.get(), &lid);
  EXPECT_EQ(rootHolder.raw, &lidHolder);
}

TEST_F(InstantiateTest, TypedCopyReturnsTheCopysMatchingComponent) {
  GameObject& live = engine.createObject("Live");
  live.addComponent<Holder>().value = 1;
  // Two components of one type: returning the first match by type would give value 1 instead of 2.
  Holder& second = live.addComponent<Holder>();
  second.value = 2;
  Holder* copied = engine.instantiate(second);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &second);
  EXPECT_EQ(copied->value, 2);
  EXPECT_NE(&copied->gameObject(), &live);
  // Index 2 is the second Holder, because one component precedes the two added here.
  EXPECT_EQ(copied->gameObject().components()[2].get(), copied);
}

TEST_F(InstantiateTest, CopyOfALiveObjectCopiesDeclaredFieldsOnly) {
  GameObject& live = engine.createObject("Live");
  Holder& original = live.addComponent<Holder>();
  original.value = 7;
  original.undeclared = 9;
  original.setEnabled(false);
  live.setTag("Crate");
  live.setLayer(4);
  Holder& copied = *engine.instantiate(original);
  EXPECT_EQ(copied.value, 7);
  EXPECT_EQ(copied.undeclared, 0);
  EXPECT_FALSE(copied.enabled());
  EXPECT_EQ(copied.gameObject().tag(), "Crate");
  EXPECT_EQ(copied.gameObject().layer(), 4);
}

TEST_F(InstantiateTest, CopyOfATemplateGetsItsOwnRecord) {
  GameObject& tpl = makeTemplate();
  Holder& original = tpl.addComponent<Holder>();
  // The record sits behind a shared_ptr, so copying just the pointer would make the copies share
  // hits with the template.
  original.stats = std::make_shared<Stats>(Stats{3, "three"});
  Holder& first = *engine.instantiate(original);
  Holder& second = *engine.instantiate(original);
  ASSERT_TRUE(first.stats && second.stats);
  EXPECT_NE(first.stats, original.stats);
  EXPECT_NE(first.stats, second.stats);
  EXPECT_EQ(first.stats->hits, 3);
  EXPECT_EQ(first.stats->note, "three");
  // Changing one copy's record shows the separation: the template and the other copy stay at 3.
  first.stats->hits = 4;
  EXPECT_EQ(original.stats->hits, 3);
  EXPECT_EQ(second.stats->hits, 3);
}

TEST_F(InstantiateTest, CopyWakesAtOnceUnlessTheOriginalIsInactive) {
  GameObject& tpl = makeTemplate();
  Holder& original = tpl.addComponent<Holder>();
  // addComponent wakes nothing on a template, though it does on an active object in a scene.
  EXPECT_EQ(original.awakes, 0);
  EXPECT_EQ(engine.instantiate(original)->awakes, 1);
  EXPECT_EQ(original.awakes, 0);

  // The copy takes over the inactive flag, so its awake is put off until setActive(true).
  tpl.setActive(false);
  Holder& sleeping = *engine.instantiate(original);
  EXPECT_FALSE(sleeping.gameObject().activeSelf());
  EXPECT_EQ(sleeping.awakes, 0);
  sleeping.gameObject().setActive(true);
  EXPECT_EQ(sleeping.awakes, 1);
}

}  // namespace
}  // namespace esc

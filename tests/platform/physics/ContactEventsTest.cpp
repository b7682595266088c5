/*
 * Checks when contact hooks and scene events are sent as bodies meet, rest against, pass through
 * and leave other colliders. Recorder components append a line to a shared journal from their
 * hooks, and taken empties it, so each comparison covers what happened since the one before, in
 * order. Trigger and collision events are observed differently: the call they hold activates a
 * hidden marker object, which shown looks up by name.
 */
#include "PhysicsTestScene.h"

#include "platform/physics/ContactEvents.h"
#include "platform/reflect/Declaration.h"

#include <functional>

namespace esc {
namespace {

// Points at the running test's hooks. It is global because addComponent makes a recorder without
// arguments, so a recorder has no other way to reach the fixture. It must be set before a
// recorder's hook runs.
std::vector<std::string>* journal = nullptr;

// Writes "object:enter:other object" and "object:exit:other object" for every collision hook.
class CollisionRecorder : public Component {
public:
  static constexpr std::string_view typeName = "PhysicsTestCollisionRecorder";

  void onCollisionEnter(Collider& other) override { journal->push_back(gameObject().name() + ":enter:" + other.gameObject().name()); }
  void onCollisionExit(Collider& other) override { journal->push_back(gameObject().name() + ":exit:" + other.gameObject().name()); }
  void onTriggerEnter(Collider& other) override { journal->push_back(gameObject().name() + ":trigger:" + other.gameObject().name()); }
};

using Journal = std::vector<std::string>;

class ContactEventsTest : public PhysicsTestScene {
protected:
  void SetUp() override { journal = &hooks; }
  void TearDown() override { journal = nullptr; }
  // Returns the entries so far and leaves the journal empty, so a later check does not see them
  // again.
  Journal taken() { return std::exchange(hooks, {}); }

  // A scene event that shows `mark`, which starts hidden.
  SceneEvent shows(const std::string& mark) {
    // Far above the action, and without a collider, so the marker cannot take part in a contact.
    GameObject& made = object(mark, {0, 100, 0});
    made.setActive(false);
    return SceneEvent{{SceneCall{Ref<GameObject>(&made), std::string(GameObject::typeName), "SetActive", {true}}}};
  }
  bool shown(const std::string& mark) { return engine.find(mark)->activeSelf(); }

  Journal hooks;
};

TEST_F(ContactEventsTest, ABodyThatHitsAWallTouchesItOnceUntilItLeaves) {
  GameObject& wall = object("Wall", {5, 0, 0});
  box(wall, {1, 4, 4});
  wall.addComponent<CollisionRecorder>();
  GameObject& ball = object("Ball", {0, 0, 0});
  sphere(ball, 0.5f);
  Rigidbody& body = drifting(ball, {10, 0, 0});
  ball.addComponent<CollisionRecorder>();
  steps(30);  // reaches the wall at x = 4 after 0.35 s and stays against it
  // The full list is compared: a contact reported again while the ball stays against the wall
  // would add entries and fail, as would the wall's hook coming first.
  EXPECT_EQ(taken(), (Journal{"Ball:enter:Wall", "Wall:enter:Ball"}));
  body.velocity = {-10, 0, 0};
  steps(5);
  EXPECT_EQ(taken(), (Journal{"Ball:exit:Wall", "Wall:exit:Ball"}));
}

TEST_F(ContactEventsTest, ABodyRestingOnTheFloorTouchesItOnce) {
  GameObject& ground = floor();
  ground.addComponent<CollisionRecorder>();
  GameObject& crate = object("Crate", {0, 1, 0});
  box(crate, {1, 1, 1});
  crate.addComponent<Rigidbody>();
  crate.addComponent<CollisionRecorder>();
  // The crate falls 0.5 m in about 16 steps and rests for the others, during which no further
  // enter or exit may appear.
  steps(100);
  EXPECT_EQ(taken(), (Journal{"Crate:enter:Floor", "Floor:enter:Crate"}));
}

TEST_F(ContactEventsTest, PassingThroughATriggerIsNoCollision) {
  GameObject& zone = object("Zone", {5, 0, 0});
  box(zone, {2, 2, 2}, true);
  GameObject& ball = object("Ball", {0, 0, 0});
  sphere(ball, 0.5f);
  drifting(ball, {10, 0, 0});
  ball.addComponent<CollisionRecorder>();
  // Two seconds at 10 m/s take the ball 20 m, right through the zone. The recorder has no hook for
  // leaving a trigger, so the entry is the single line expected.
  steps(100);
  EXPECT_EQ(taken(), (Journal{"Ball:trigger:Zone"}));
}

TEST_F(ContactEventsTest, AColliderThatLeavesTheWorldWhileTouchingSendsItsExitAtOnce) {
  GameObject& ground = floor();
  ground.addComponent<CollisionRecorder>();
  GameObject& crate = object("Crate", {0, 0.5f, 0});
  box(crate, {1, 1, 1});
  crate.addComponent<Rigidbody>();
  steps(5);
  EXPECT_EQ(taken(), (Journal{"Floor:enter:Crate"}));
  // No step runs between this and the check, so the exit has to be sent from within the
  // deactivation.
  crate.setActive(false);
  EXPECT_EQ(taken(), (Journal{"Floor:exit:Crate"}));
}

// One combination of filters and what it should do. An empty filter lets anything through, and
// when both are given both must match.
struct FilterCase {
  const char* name;
  const char* tag;        // the events' filter
  const char* component;  // the events' filter
  const char* otherTag;   // the tag of the ball's object
  bool enabled;
  bool runs;
};

// The same filters and the same enabled flag for a trigger zone and for a solid wall.
TEST_F(ContactEventsTest, EventsRunOnlyForTheOtherSideThatMatches) {
  registerType<Rigidbody>();
  const FilterCase cases[] = {
      {"no filter", "", "", "Untagged", true, true},
      {"the tag", "Player", "", "Player", true, true},
      {"another tag", "Player", "", "Untagged", true, false},
      {"a component the ball's body has", "", "Rigidbody", "Untagged", true, true},
      {"a component it lacks", "", "Camera", "Untagged", true, false},
      {"both", "Player", "Rigidbody", "Player", true, true},
      {"disabled", "", "", "Untagged", false, false},
  };
  // Each run gets its own lane, 10 m further along z, because the targets and balls of earlier
  // runs are not removed.
  float z = 0;
  for (const FilterCase& c : cases) {
    for (const bool trigger : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (trigger ? " (trigger)" : " (collision)"));
      // Names must be unique across runs, since the marker is found by name: "the tagT" and "the
      // tagC" are different targets.
      const std::string key = std::string(c.name) + (trigger ? "T" : "C");
      GameObject& target = object("Target" + key, {5, 0, z});
      box(target, {1, 2, 2}, trigger);
      // The casts give both branches the common base type, which the conditional needs to yield
      // one reference.
      ContactEvents& events = trigger ? static_cast<ContactEvents&>(target.addComponent<TriggerEvents>())
                                      : static_cast<ContactEvents&>(target.addComponent<CollisionEvents>());
      events.tag = c.tag;
      events.component = c.component;
      events.onEnter = shows("Entered" + key);
      events.setEnabled(c.enabled);
      // The ball's collider sits on a child of its body: the body's object is looked at too.
      GameObject& ball = object("Ball" + key, {0, 0, z});
      ball.setTag(c.otherTag);
      drifting(ball, {10, 0, 0});
      sphere(object("Shape", {0, 0, z}, &ball.transform()), 0.5f);
      z += 10;
      // The ball touches the target at x = 4, after 0.4 s. Forty steps are 0.8 s, time enough for
      // the contact in both the trigger and the solid run.
      steps(40);
      EXPECT_EQ(shown("Entered" + key), c.runs);
    }
  }
}

TEST_F(ContactEventsTest, ExitEventsRunWhenTheOtherSideLeaves) {
  GameObject& zone = object("Zone", {5, 0, 0});
  box(zone, {2, 2, 2}, true);
  auto& events = zone.addComponent<TriggerEvents>();
  events.onExit = shows("Left");
  GameObject& ball = object("Ball", {0, 0, 0});
  sphere(ball, 0.5f);
  drifting(ball, {10, 0, 0});
  steps(20);  // in from x = 3.5 on, out past x = 6.5
  // After 20 steps of 0.2 m the ball is at x = 4, still overlapping the zone. After 40 it is at 8,
  // beyond it.
  EXPECT_FALSE(shown("Left"));
  steps(20);
  EXPECT_TRUE(shown("Left"));
}

}  // namespace
}  // namespace esc

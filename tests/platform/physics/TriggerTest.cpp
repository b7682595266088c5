#include "PhysicsTestScene.h"

#include "platform/reflect/Declaration.h"

#include <functional>

namespace esc {
namespace {

std::vector<std::string>* journal = nullptr;

// Writes "object:enter:other object" and "object:exit:other object" for every trigger hook.
class TriggerRecorder : public Component {
public:
  static constexpr std::string_view typeName = "PhysicsTestTriggerRecorder";

  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerExit(Collider& other) override { note("exit", other); }

  std::function<void()> onEnter;

private:
  void note(const char* hook, Collider& other) {
    journal->push_back(gameObject().name() + ":" + hook + ":" + other.gameObject().name());
    if (onEnter && std::string(hook) == "enter") std::exchange(onEnter, nullptr)();
  }
};

class TriggerTest : public PhysicsTestScene {
protected:
  void SetUp() override { journal = &events; }
  void TearDown() override { journal = nullptr; }

  // A trigger box of size 2 at x = 5 and a ball of radius 0.5 at `x`, both recording.
  void zoneAndBall(float x, bool ballMoves = true) {
    zone = &object("Zone", {5, 0, 0});
    box(*zone, {2, 2, 2}, true);
    zone->addComponent<TriggerRecorder>();
    ball = &object("Ball", {x, 0, 0});
    ballCollider = &sphere(*ball, 0.5f);
    if (ballMoves) drifting(*ball);
    ball->addComponent<TriggerRecorder>();
  }
  std::vector<std::string> taken() { return std::exchange(events, {}); }

  std::vector<std::string> events;
  GameObject* zone = nullptr;
  GameObject* ball = nullptr;
  SphereCollider* ballCollider = nullptr;
};

using Journal = std::vector<std::string>;

TEST_F(TriggerTest, ABodyPassingThroughEntersOnceAndLeavesOnce) {
  zoneAndBall(0);
  ball->getComponent<Rigidbody>()->velocity = {5, 0, 0};
  steps(35);  // x = 3.5, the ball's edge inside the zone from x = 3.5 on
  EXPECT_EQ(taken(), Journal{});
  steps(5);
  EXPECT_EQ(taken(), (Journal{"Zone:enter:Ball", "Ball:enter:Zone"}));
  steps(40);  // through and out past x = 6.5
  EXPECT_EQ(taken(), (Journal{"Zone:exit:Ball", "Ball:exit:Zone"}));
  steps(20);
  EXPECT_EQ(taken(), Journal{});
}

TEST_F(TriggerTest, TheBodyMayBeTheTriggerMovingOverAStaticCollider) {
  GameObject& post = object("Post", {5, 0, 0});
  sphere(post, 0.5f);
  post.addComponent<TriggerRecorder>();
  GameObject& probe = object("Probe", {0, 0, 0});
  box(probe, {1, 1, 1}, true);
  drifting(probe, {10, 0, 0});
  steps(60);
  EXPECT_EQ(taken(), (Journal{"Post:enter:Probe", "Post:exit:Probe"}));
}

// A zone that stands still is placed once; moved, grown or given a parent that moves, it is
// placed again before the next step and finds the ball resting beside it.
TEST_F(TriggerTest, AStaticZoneMovedOrReshapedBetweenStepsFindsTheBallItNowHolds) {
  struct Case {
    const char* change;
    std::function<void(GameObject& changed)> apply;
  };
  const Case cases[] = {
      {"moved", [](GameObject& changed) { changed.transform().setPosition({0, 0, 0}); }},
      {"grown", [](GameObject& changed) { changed.getComponent<BoxCollider>()->size = {12, 2, 2}; }},
      {"its centre shifted", [](GameObject& changed) { changed.getComponent<BoxCollider>()->center = {-5, 0, 0}; }},
      {"its parent moved",
       [](GameObject& changed) {
         GameObject& stand = changed.engine().createObject("Stand");
         changed.transform().setParent(&stand.transform());
         stand.transform().setPosition({-5, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    zoneAndBall(0);
    steps(3);
    EXPECT_EQ(taken(), Journal{});
    c.apply(*zone);
    steps(1);
    EXPECT_EQ(taken(), (Journal{"Zone:enter:Ball", "Ball:enter:Zone"}));
    engine.destroy(zone->transform().root().gameObject());
    engine.destroy(*ball);
    steps(1);
    taken();
  }
}

TEST_F(TriggerTest, StaticCollidersTriggerNothingWithoutARigidbody) {
  zoneAndBall(5, false);
  steps(5);
  EXPECT_EQ(taken(), Journal{});
}

TEST_F(TriggerTest, CollidersOfTheSameBodyNeverTriggerEachOther) {
  GameObject& player = object("Player", {0, 0, 0});
  drifting(player);
  sphere(player, 0.5f);
  GameObject& sensor = object("Sensor", {0, 0, 0}, &player.transform());
  box(sensor, {1, 1, 1}, true);
  sensor.addComponent<TriggerRecorder>();
  steps(5);
  EXPECT_EQ(taken(), Journal{});
}

// How a ball inside the zone leaves the world.
struct LeaveCase {
  const char* how;
  std::function<void(GameObject& ball, Collider& collider, Engine& engine)> leave;
  Journal expected;
};

TEST_F(TriggerTest, LeavingTheWorldInsideATriggerSendsOneExitAtOnce) {
  const LeaveCase cases[] = {
      {"collider disabled", [](GameObject&, Collider& c, Engine&) { c.setEnabled(false); },
       {"Zone:exit:Ball", "Ball:exit:Zone"}},
      // An object going inactive hears nothing itself.
      {"object deactivated", [](GameObject& b, Collider&, Engine&) { b.setActive(false); }, {"Zone:exit:Ball"}},
      {"object destroyed", [](GameObject& b, Collider&, Engine& e) { e.destroy(b); }, {}},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.how);
    zoneAndBall(5);
    steps(1);
    EXPECT_EQ(taken(), (Journal{"Zone:enter:Ball", "Ball:enter:Zone"}));
    c.leave(*ball, *ballCollider, engine);
    EXPECT_EQ(taken(), c.expected);
    steps(3);
    Journal later = taken();
    if (std::string(c.how) == "object destroyed") {
      // Destroyed at the end of the frame, after that frame's step.
      EXPECT_EQ(later, Journal{"Zone:exit:Ball"});
    } else {
      EXPECT_EQ(later, Journal{});
    }
    for (const char* name : {"Zone", "Ball"}) {
      if (GameObject* left = engine.find(name)) engine.destroy(*left);
    }
    steps(1);
    taken();
  }
}

TEST_F(TriggerTest, AColliderEnabledAgainInsideEntersAgain) {
  zoneAndBall(5);
  steps(1);
  ballCollider->setEnabled(false);
  taken();
  ballCollider->setEnabled(true);
  EXPECT_EQ(taken(), Journal{});
  steps(1);
  EXPECT_EQ(taken(), (Journal{"Zone:enter:Ball", "Ball:enter:Zone"}));
}

TEST_F(TriggerTest, AHookThatDisablesTheOtherColliderLetsItLeaveCleanly) {
  zoneAndBall(5);
  zone->getComponent<TriggerRecorder>()->onEnter = [this] { ballCollider->setEnabled(false); };
  steps(1);
  // The ball heard neither its entry nor, having never entered, an exit.
  EXPECT_EQ(taken(), (Journal{"Zone:enter:Ball", "Zone:exit:Ball"}));
  steps(2);
  EXPECT_EQ(taken(), Journal{});
}

}  // namespace
}  // namespace esc

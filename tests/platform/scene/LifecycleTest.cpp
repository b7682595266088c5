#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal, as "name:hook".
class Recorder : public Component {
public:
  static constexpr std::string_view typeName = "Recorder";
  static void declare(Declaration<Recorder>& d) { d.field("label", &Recorder::label).op("Ping", &Recorder::Ping); }

  void Ping() { note("Ping"); }

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  std::string label;

private:
  void note(const char* hook) {
    if (journal) journal->push_back(label + ":" + hook);
  }
};

class LifecycleTest : public ::testing::Test {
protected:
  void SetUp() override { journal = &events; }
  void TearDown() override { journal = nullptr; }

  Recorder& recorded(GameObject& object, std::string label) {
    auto& r = object.addComponent<Recorder>();
    r.label = std::move(label);
    return r;
  }

  Engine engine;
  std::vector<std::string> events;
};

TEST_F(LifecycleTest, CreatedObjectsStartOnTheNextFrameThenUpdate) {
  GameObject& parent = engine.createObject("Parent");
  parent.setActive(false);
  recorded(parent, "p");
  GameObject& child = engine.createObject("Child", &parent.transform());
  recorded(child, "c");
  parent.setActive(true);
  engine.runFrame(1.0 / 60);
  engine.runFrame(1.0 / 60);
  const std::vector<std::string> expected = {"p:awake", "p:onEnable", "c:awake", "c:onEnable", "p:start", "c:start",
                                             "p:update", "c:update", "p:update", "c:update"};
  EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndGoesChildrenFirst) {
  GameObject& parent = engine.createObject("Parent");
  recorded(parent, "p");
  GameObject& child = engine.createObject("Child", &parent.transform());
  recorded(child, "c");
  engine.runFrame(1.0 / 60);
  events.clear();
  Ref<GameObject> ref(&parent);
  engine.destroy(parent);
  EXPECT_TRUE(ref);
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(ref);
  const std::vector<std::string> expected = {"p:update", "c:update", "c:onDisable", "p:onDisable", "c:onDestroy", "p:onDestroy"};
  EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, DelayedCallByOperationName) {
  GameObject& object = engine.createObject("O");
  Recorder& r = recorded(object, "o");
  engine.runFrame(0.1);
  events.clear();
  r.invoke("Ping", 0.25f);
  engine.runFrame(0.1);
  engine.runFrame(0.1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "o:Ping"), 0);
  engine.runFrame(0.1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "o:Ping"), 1);
}

}  // namespace
}  // namespace esc

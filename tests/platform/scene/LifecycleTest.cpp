/*
 * Pins down the order in which the engine calls component hooks over creation, activation, frames,
 * delayed calls, layout and destruction. Recording components append "label:hook" lines to the
 * fixture's events through the global journal pointer, and tests compare that list with the
 * sequence expected. Work hung on a hook changes the scene in the middle of a walk. Labels travel
 * through nextLabel, because hooks can fire inside addComponent, before the caller has the
 * component in hand. frames() empties the list before and after it runs, so checks on events see
 * what happened between frames.
 */
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace esc {
namespace {

using Journal = std::vector<std::string>;

Journal* journal = nullptr;
std::string nextLabel;

// Writes every hook it receives into the journal as "label:hook". An action attached to a hook
// runs once, right after that hook is written, so a test can change the scene from inside a hook.
class Recorder : public Component {
public:
  static constexpr std::string_view typeName = "LifecycleRecorder";
  // invoke finds Ping by this declared name; Pong is not declared here, which the unknown
  // operation test relies on.
  static void declare(Declaration<Recorder>& d) { d.field("label", &Recorder::label).op("Ping", &Recorder::Ping); }

  void Ping() { note("Ping"); }

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  // Read during construction, since awake can be written to the journal before addComponent
  // returns.
  std::string label = nextLabel;
  std::map<std::string, std::function<void()>> actions;

private:
  void note(const std::string& hook) {
    if (journal) journal->push_back(label + ":" + hook);
    if (auto it = actions.find(hook); it != actions.end()) {
      // The action is moved out and erased before it runs: it may cause the same hook again or
      // attach a new action, and neither must touch the entry being executed.
      auto action = std::move(it->second);
      actions.erase(it);
      action();
    }
  }
};

// Layout hooks, to check that a component disabled during the layout pass gets no more of it.
class LayoutRecorder : public Component {
public:
  static constexpr std::string_view typeName = "LifecycleLayoutRecorder";

  void layoutContent() override {
    journal->push_back(label + ":content");
    if (onContent) std::exchange(onContent, nullptr)();
  }
  void layoutArrange() override { journal->push_back(label + ":arrange"); }

  std::string label = nextLabel;
  std::function<void()> onContent;
};

class LifecycleTest : public ::testing::Test {
protected:
  void SetUp() override { journal = &events; }
  // events is declared after engine and so destroyed before it. Hooks fired while the engine is
  // torn down must not write into the dead vector.
  void TearDown() override { journal = nullptr; }

  template <class T = Recorder>
  T& recorded(GameObject& object, std::string label) {
    nextLabel = std::move(label);
    return object.addComponent<T>();
  }
  GameObject& objectWith(std::string label, Transform* parent = nullptr) {
    GameObject& object = engine.createObject(label, parent);
    recorded(object, label);
    return object;
  }
  // The journal of the frames run since the last call.
  Journal frames(int count = 1) {
    events.clear();
    for (int i = 0; i < count; ++i) engine.runFrame(0.1);
    return std::exchange(events, {});
  }
  long count(const Journal& j, const std::string& entry) { return std::count(j.begin(), j.end(), entry); }
  std::ptrdiff_t at(const Journal& j, const std::string& entry) {
    // An entry that is missing gives j.size(), one past the last index.
    return std::find(j.begin(), j.end(), entry) - j.begin();
  }

  Engine engine;
  Journal events;
};

TEST_F(LifecycleTest, AwakeAndEnableRunAtOnceParentsFirstAndAllAwakesBeforeEnablesPerObject) {
  GameObject& parent = engine.createObject("P");
  // Inactive from the start, so the whole tree can be built without a hook; the later
  // setActive(true) then wakes it in one go.
  parent.setActive(false);
  recorded(parent, "p1");
  recorded(parent, "p2");
  GameObject& child = engine.createObject("C", &parent.transform());
  recorded(child, "c");
  GameObject& grandchild = engine.createObject("G", &child.transform());
  recorded(grandchild, "g");
  GameObject& second = engine.createObject("D", &parent.transform());
  recorded(second, "d");
  EXPECT_TRUE(events.empty());

  parent.setActive(true);
  // Depth first: c and its child g come before d, the sibling of c. Objects are finished one by
  // one, so p2:onEnable precedes c:awake.
  const Journal expected = {"p1:awake", "p2:awake", "p1:onEnable", "p2:onEnable", "c:awake", "c:onEnable",
                            "g:awake",  "g:onEnable", "d:awake",   "d:onEnable"};
  EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, ComponentAddedToAnActiveObjectWakesAtOnce) {
  GameObject& object = engine.createObject("O");
  recorded(object, "o");
  EXPECT_EQ(events, (Journal{"o:awake", "o:onEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceAtTheStartOfTheFirstFrameBeforeAnyUpdate) {
  objectWith("a");
  objectWith("b");
  // b:start precedes a:update: starting is a pass of its own, ahead of the update pass.
  EXPECT_EQ(frames(), (Journal{"a:start", "b:start", "a:update", "b:update"}));
  EXPECT_EQ(frames(), (Journal{"a:update", "b:update"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnlyWhenFirstActivated) {
  GameObject& parent = engine.createObject("P");
  parent.setActive(false);
  GameObject& object = engine.createObject("O", &parent.transform());
  recorded(object, "o");
  EXPECT_TRUE(frames(3).empty());

  parent.setActive(true);
  EXPECT_EQ(events, (Journal{"o:awake", "o:onEnable"}));
  EXPECT_EQ(frames(), (Journal{"o:start", "o:update"}));
  object.setActive(false);
  object.setActive(true);
  EXPECT_EQ(events, (Journal{"o:onDisable", "o:onEnable"}));
  EXPECT_EQ(frames(), (Journal{"o:update"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartOnTheNext) {
  GameObject& a = objectWith("a");
  frames();
  a.getComponent<Recorder>()->actions["update"] = [&] { objectWith("made"); };
  // The new object wakes inside a's update, yet gets neither start nor update from the frame under
  // way.
  EXPECT_EQ(frames(), (Journal{"a:update", "made:awake", "made:onEnable"}));
  EXPECT_EQ(frames(), (Journal{"made:start", "a:update", "made:update"}));
}

TEST_F(LifecycleTest, DisabledBeforeItsFirstFrameStartsOnlyWhenReEnabled) {
  GameObject& object = engine.createObject("O");
  Recorder& r = recorded(object, "o");
  r.setEnabled(false);
  EXPECT_EQ(events, (Journal{"o:awake", "o:onEnable", "o:onDisable"}));
  // Two frames pass without a start: a disabled component is left out, and its start is kept for
  // later.
  EXPECT_TRUE(frames(2).empty());

  r.setEnabled(true);
  EXPECT_EQ(events, (Journal{"o:onEnable"}));
  EXPECT_EQ(frames(), (Journal{"o:start", "o:update"}));
}

TEST_F(LifecycleTest, DisabledAndReEnabledBeforeItsFirstFrameStartsOnce) {
  GameObject& object = engine.createObject("O");
  Recorder& r = recorded(object, "o");
  r.setEnabled(false);
  r.setEnabled(true);
  // It was enabled twice before the frame, but must be started no more than once.
  EXPECT_EQ(frames(), (Journal{"o:start", "o:update"}));
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdatedAndDoesNotStartAgain) {
  GameObject& object = objectWith("o");
  Recorder& r = *object.getComponent<Recorder>();
  frames();
  r.setEnabled(false);
  EXPECT_TRUE(frames(2).empty());
  r.setEnabled(true);
  EXPECT_EQ(frames(), (Journal{"o:update"}));
}

TEST_F(LifecycleTest, ComponentDisabledOnAnInactiveObjectGetsNoHooks) {
  GameObject& object = objectWith("o");
  frames();
  object.setActive(false);
  events.clear();
  // onDisable was already sent when the object went inactive, so this changes the flag without a
  // hook. Activating the object again must then skip the component.
  object.getComponent<Recorder>()->setEnabled(false);
  object.setActive(true);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(frames().empty());
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndGoesChildrenFirst) {
  GameObject& parent = objectWith("p");
  GameObject& child = objectWith("c", &parent.transform());
  frames();
  Ref<GameObject> parentRef(&parent);
  Ref<Recorder> childRecorder(child.getComponent<Recorder>());
  engine.destroy(parent);
  EXPECT_TRUE(parent.isDestroyPending());
  EXPECT_TRUE(parentRef);
  EXPECT_TRUE(childRecorder);

  // The doomed objects still get this frame's update. Then onDisable goes through the tree
  // children first, and onDestroy follows as a second pass, so c:onDestroy comes after
  // p:onDisable.
  EXPECT_EQ(frames(), (Journal{"p:update", "c:update", "c:onDisable", "p:onDisable", "c:onDestroy", "p:onDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRecorder);
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST_F(LifecycleTest, DestroyedObjectStillResolvesUntilTheEndOfTheFrame) {
  GameObject& a = objectWith("a");
  GameObject& b = objectWith("b");
  frames();
  Ref<GameObject> ref(&b);
  bool resolvedInLaterHook = false;
  a.getComponent<Recorder>()->actions["update"] = [&] { engine.destroy(b); };
  // b updates after a, so this runs once b is already marked for destruction.
  b.getComponent<Recorder>()->actions["update"] = [&] { resolvedInLaterHook = ref.get() != nullptr; };
  frames();
  EXPECT_TRUE(resolvedInLaterHook);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, NeverActivatedObjectIsDestroyedWithoutHooks) {
  GameObject& parent = engine.createObject("P");
  parent.setActive(false);
  recorded(parent, "p");
  engine.destroy(parent);
  // p never woke, so there is no awake or onEnable for onDisable and onDestroy to match.
  EXPECT_TRUE(frames().empty());
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST_F(LifecycleTest, ParentAndChildDestroyedInOneFrameAreEachDestroyedOnce) {
  for (bool childFirst : {false, true}) {
    SCOPED_TRACE(childFirst ? "child first" : "parent first");
    GameObject& parent = objectWith("p");
    GameObject& child = objectWith("c", &parent.transform());
    frames();
    // Child first makes the calls child, parent, child, parent; the other run makes parent, child,
    // parent. Repeats and overlaps must collapse into one destruction per object.
    if (childFirst) engine.destroy(child);
    engine.destroy(parent);
    engine.destroy(child);
    engine.destroy(parent);
    const Journal j = frames();
    for (const char* entry : {"p:onDisable", "c:onDisable", "p:onDestroy", "c:onDestroy"}) EXPECT_EQ(count(j, entry), 1) << entry;
    EXPECT_LT(at(j, "c:onDisable"), at(j, "p:onDisable"));
    EXPECT_LT(at(j, "c:onDestroy"), at(j, "p:onDestroy"));
    EXPECT_TRUE(engine.activeScene().roots().empty());
  }
}

TEST_F(LifecycleTest, ObjectDestroyedFromOnDestroyGoesInTheSameFrame) {
  GameObject& a = objectWith("a");
  GameObject& b = objectWith("b");
  frames();
  // Asked for while destruction is already under way, so the request must be picked up before the
  // frame ends; b gets its onDisable after a:onDestroy.
  a.getComponent<Recorder>()->actions["onDestroy"] = [&] { engine.destroy(b); };
  engine.destroy(a);
  EXPECT_EQ(frames(), (Journal{"a:update", "b:update", "a:onDisable", "a:onDestroy", "b:onDisable", "b:onDestroy"}));
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

// Frames of 0.1 s; the calls are made between frames, at time 0.1.
TEST_F(LifecycleTest, DelayedCallsAndDestroysWaitScaledSeconds) {
  struct Case {
    float delay;
    int framesUntilDone;
  };
  // With 0.25 the call is due at 0.35; frames reach 0.2, 0.3 and 0.4, so the third runs it. A zero
  // or negative delay does not run at once but waits for the next frame.
  for (const Case& c : {Case{0.25f, 3}, Case{0.1f, 1}, Case{0.0f, 1}, Case{-1.0f, 1}}) {
    SCOPED_TRACE(c.delay);
    // A new engine restarts the clock, so that the calls in each case are made at 0.1.
    Engine fresh;
    nextLabel = "o";
    Recorder& called = fresh.createObject("Called").addComponent<Recorder>();
    GameObject& doomed = fresh.createObject("Doomed");
    Ref<GameObject> doomedRef(&doomed);
    fresh.runFrame(0.1);
    events.clear();
    called.invoke("Ping", c.delay);
    fresh.destroy(doomed, c.delay);
    for (int frame = 1; frame < c.framesUntilDone; ++frame) fresh.runFrame(0.1);
    EXPECT_EQ(count(events, "o:Ping"), 0);
    EXPECT_TRUE(doomedRef);
    fresh.runFrame(0.1);
    EXPECT_EQ(count(events, "o:Ping"), 1);
    EXPECT_FALSE(doomedRef);
  }
}

// Calls due in the same frame run in the order they were asked for, whatever their delays; one
// asked for by a delayed call waits for the next frame, even without a delay.
TEST_F(LifecycleTest, DueDelayedCallsRunInTheOrderAsked) {
  Recorder& a = *objectWith("a").getComponent<Recorder>();
  Recorder& b = *objectWith("b").getComponent<Recorder>();
  Recorder& c = *objectWith("c").getComponent<Recorder>();
  frames();
  b.invoke("Ping", 0.3f);
  a.invoke("Ping", 0.1f);
  c.invoke("Ping", 0.2f);
  a.actions["Ping"] = [&] { c.invoke("Ping", 0); };
  // One long frame makes 0.3, 0.1 and 0.2 due together; sorting by due time would give a, c, b
  // instead of b, a, c.
  engine.runFrame(0.5);
  EXPECT_EQ(events, (Journal{"a:update", "b:update", "c:update", "b:Ping", "a:Ping", "c:Ping"}));
  events.clear();
  engine.runFrame(0.1);
  EXPECT_EQ(events, (Journal{"a:update", "b:update", "c:update", "c:Ping"}));
}

TEST_F(LifecycleTest, DelayedCallsFreezeAtTimeScaleZero) {
  Recorder& r = *objectWith("o").getComponent<Recorder>();
  r.invoke("Ping", 0.1f);
  engine.time().setTimeScale(0);
  // Five frames add no scaled time, so the 0.1 s are still fully to wait; the next frame at scale
  // 1 covers them.
  EXPECT_EQ(count(frames(5), "o:Ping"), 0);
  engine.time().setTimeScale(1);
  EXPECT_EQ(count(frames(1), "o:Ping"), 1);
}

TEST_F(LifecycleTest, DelayedCallOfAnUnknownOperationIsAnErrorLine) {
  Recorder& r = *objectWith("o").getComponent<Recorder>();
  r.invoke("Pong", 0.1f);
  // The error is logged by invoke itself: no frame has run, and the 0.1 s have not passed.
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_NE(engine.log().lines()[0].text.find("\"Pong\""), std::string::npos);
}

TEST_F(LifecycleTest, HooksThatChangeObjectsDuringTheUpdateWalkNeverBreakIt) {
  GameObject& a = objectWith("a");
  GameObject& b = objectWith("b");
  GameObject& c = objectWith("c");
  objectWith("d");
  GameObject& f = engine.createObject("F");
  f.setActive(false);
  recorded(f, "f");
  frames();

  a.getComponent<Recorder>()->actions["update"] = [&] {
    engine.destroy(b);
    c.setActive(false);
    objectWith("e");
    f.setActive(true);
  };
  // b still updates because its destruction waits, c is skipped from the moment it is inactive,
  // and e and f wake but do not join this walk.
  EXPECT_EQ(frames(), (Journal{"a:update", "c:onDisable", "e:awake", "e:onEnable", "f:awake", "f:onEnable", "b:update",
                               "d:update", "b:onDisable", "b:onDestroy"}));
  // f was created before e but activated after it, and follows it here: the order is that of
  // enabling, not of creation.
  EXPECT_EQ(frames(), (Journal{"e:start", "f:start", "a:update", "d:update", "e:update", "f:update"}));
}

TEST_F(LifecycleTest, ComponentDeactivatingItsOwnObjectInUpdateStopsThere) {
  GameObject& a = objectWith("a");
  objectWith("b");
  frames();
  a.getComponent<Recorder>()->actions["update"] = [&] { a.setActive(false); };
  EXPECT_EQ(frames(), (Journal{"a:update", "a:onDisable", "b:update"}));
  EXPECT_EQ(frames(), (Journal{"b:update"}));
}

TEST_F(LifecycleTest, StartThatDeactivatesAPendingComponentKeepsItFromStarting) {
  GameObject& a = objectWith("a");
  GameObject& b = objectWith("b");
  a.getComponent<Recorder>()->actions["start"] = [&] { b.setActive(false); };
  // b was waiting for its start in the same pass; it is passed over and keeps the start for the
  // frame after it is active again.
  EXPECT_EQ(frames(), (Journal{"a:start", "b:onDisable", "a:update"}));
  b.setActive(true);
  EXPECT_EQ(frames(), (Journal{"b:start", "a:update", "b:update"}));
}

TEST_F(LifecycleTest, ComponentDisabledDuringLayoutGetsNoMoreLayoutHooks) {
  GameObject& a = engine.createObject("A");
  LayoutRecorder& first = recorded<LayoutRecorder>(a, "a");
  GameObject& b = engine.createObject("B");
  LayoutRecorder& second = recorded<LayoutRecorder>(b, "b");
  frames();
  first.onContent = [&] { second.setEnabled(false); };
  // b:content is absent although b was due in the pass already running when a disabled it.
  EXPECT_EQ(frames(), (Journal{"a:content", "a:arrange"}));
}

TEST_F(LifecycleTest, LayoutGoesDeepestFirstContentBeforeArrangement) {
  GameObject& parent = engine.createObject("P");
  recorded<LayoutRecorder>(parent, "p");
  GameObject& child = engine.createObject("C", &parent.transform());
  recorded<LayoutRecorder>(child, "c");
  // c:arrange waits for p:content, so arranging begins with content finished for parent and child
  // alike; both passes run child first.
  EXPECT_EQ(frames(), (Journal{"c:content", "p:content", "c:arrange", "p:arrange"}));
}

}  // namespace
}  // namespace esc

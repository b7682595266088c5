/*
 * Checks when coroutine routines start, resume and end, by driving an engine frame by frame and
 * comparing a journal. Routines and the host component write entries stamped with the frame count,
 * so one list shows both order and frame. A routine runs its first step inside startRoutine, then
 * waits until the scheduler resumes it: after update and before lateUpdate for most waits, after
 * layout for an end-of-frame wait. It lives until it returns, throws, is stopped, or its object
 * goes inactive or is destroyed. The tests that need a frame count starting at 0 for each case
 * build an engine of their own.
 */
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace esc {
namespace {

using Journal = std::vector<std::string>;

// Marks the points of the frame in the journal, so that a routine's entry shows where it resumed.
class Host : public Component {
public:
  static constexpr std::string_view typeName = "RoutineHost";
  void update() override {
    if (marks) note("update");
    // The hook is emptied before it is called, so it may set a new one for the next frame without
    // that being wiped afterwards.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void lateUpdate() override {
    if (marks) note("lateUpdate");
    if (onLateUpdate) std::exchange(onLateUpdate, nullptr)();
  }
  void layoutContent() override {
    if (marks) note("layout");
  }

  // Entries made before the first frame carry @0, so "r:begin@0" means the step ran inside
  // startRoutine. The journal must be set first, as it is used without a check.
  void note(const std::string& what) { journal->push_back(what + "@" + std::to_string(time().frameCount())); }

  Journal* journal = nullptr;
  bool marks = false;
  std::function<void()> onUpdate, onLateUpdate;  // each runs once
};

// The wait and the name are taken by value because they must live in the coroutine's frame across
// the suspension; a reference to the caller's temporary string would dangle by the time the
// routine resumes. The host is a reference and has to outlive the routine.
Routine once(Host& host, WaitAwaiter wait, std::string name) {
  host.note(name + ":begin");
  co_await wait;
  host.note(name + ":resumed");
}

// Has no end of its own, so when its entries cease, something outside has ended it.
Routine ticking(Host& host, std::string name) {
  for (;;) {
    host.note(name);
    co_await Wait::nextFrame();
  }
}

class RoutineTest : public ::testing::Test {
protected:
  RoutineTest() { host.journal = &events; }

  // The frame count at which `name` resumed, or nothing.
  std::optional<std::uint64_t> resumedAt(const std::string& name) const {
    // The ":resumed@" part keeps names apart that begin alike: "seconds 0" does not match an entry
    // of "seconds 0.35". What follows the prefix is the number, so "late:resumed@6" gives 6.
    const std::string prefix = name + ":resumed@";
    for (const std::string& e : events) {
      if (e.starts_with(prefix)) return std::stoull(e.substr(prefix.size()));
    }
    return std::nullopt;
  }
  void frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) engine.runFrame(dt);
  }
  long count(const std::string& entry) const { return std::count(events.begin(), events.end(), entry); }

  Engine engine;
  GameObject& object = engine.createObject("Host");
  Host& host = object.addComponent<Host>();
  Journal events;
};

TEST_F(RoutineTest, FirstStepRunsAtOnce) {
  host.startRoutine(once(host, Wait::nextFrame(), "r"));
  EXPECT_EQ(events, (Journal{"r:begin@0"}));
}

TEST_F(RoutineTest, RoutineThatEndsInItsFirstStepHasNoHandle) {
  // The host comes in as a parameter, not a capture: captures belong to the lambda object, which
  // is gone after this statement, while parameters are kept in the coroutine's frame.
  const RoutineHandle handle = host.startRoutine([](Host& h) -> Routine {
    h.note("done");
    co_return;
  }(host));
  // The routine is over before startRoutine returns, so there is nothing left to stop or await,
  // and the scheduler keeps no entry for it.
  EXPECT_FALSE(handle.isSet());
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

struct TimingCase {
  const char* name;
  WaitAwaiter wait;
  std::uint64_t frame;  // the frame it resumes in, with frames of 0.1 s from time 0
};

TEST_F(RoutineTest, TimingTable) {
  // A timed wait resumes in the first frame whose time reaches its end: 0.35 lies between frame 3
  // at 0.3 and frame 4 at 0.4, so it gives 4. One second must give 10, although adding 0.1 ten
  // times in doubles falls just short of 1. Zero, negative and already ended waits still give up
  // the current step and resume in frame 1.
  const TimingCase cases[] = {
      {"seconds 0.35", Wait::seconds(0.35), 4},
      {"seconds 0.3", Wait::seconds(0.3), 3},
      {"seconds 0.1", Wait::seconds(0.1), 1},
      {"seconds 0.05", Wait::seconds(0.05), 1},
      {"seconds 0", Wait::seconds(0), 1},
      {"seconds -1", Wait::seconds(-1), 1},
      {"seconds 1", Wait::seconds(1), 10},
      {"real seconds 0.35", Wait::realSeconds(0.35), 4},
      {"real seconds 0", Wait::realSeconds(0), 1},
      {"next frame", Wait::nextFrame(), 1},
      {"end of frame", Wait::endOfFrame(), 1},
      {"ended routine", Wait::routine({}), 1},
  };
  // All cases wait side by side in one engine from time 0; the 12 frames that follow outlast the
  // longest, which needs 10.
  for (const TimingCase& c : cases) host.startRoutine(once(host, c.wait, c.name));
  frames(12);
  for (const TimingCase& c : cases) EXPECT_EQ(resumedAt(c.name), c.frame) << c.name;
}

TEST_F(RoutineTest, TimingCountsFromTheFrameTheWaitBegan) {
  host.marks = true;
  frames(2);
  host.startRoutine(once(host, Wait::seconds(0.35), "late"));
  host.startRoutine(once(host, Wait::seconds(0), "zero"));
  frames(6);
  // The end at 0.55 lies between frame 5 at 0.5 and frame 6 at 0.6.
  EXPECT_EQ(resumedAt("late"), 6u);  // from time 0.2 to 0.55
  EXPECT_EQ(resumedAt("zero"), 3u);
}

TEST_F(RoutineTest, EachKindOfWaitResumesAtItsPointOfTheFrame) {
  host.marks = true;
  host.startRoutine(once(host, Wait::nextFrame(), "next"));
  host.startRoutine(once(host, Wait::seconds(0.1), "seconds"));
  host.startRoutine(once(host, Wait::realSeconds(0.1), "real"));
  host.startRoutine(once(host, Wait::endOfFrame(), "end"));
  // Drops the four "begin" entries, so that the journal holds just the one frame under test.
  events.clear();
  frames(1);
  // Three waits of different kinds fall due together and resume in the order they were started, in
  // one pass between update and lateUpdate.
  EXPECT_EQ(events, (Journal{"update@1", "next:resumed@1", "seconds:resumed@1", "real:resumed@1", "lateUpdate@1",
                             "layout@1", "end:resumed@1"}));
}

TEST_F(RoutineTest, WaitsBegunDuringAFrameCountFromThatFrame) {
  frames(1);
  // Runs in frame 2 before that frame's resume pass. The next-frame wait must not be caught by
  // this pass, so it gives 3, while a wait for an ended routine has nothing to wait for and is
  // caught, giving 2.
  host.onUpdate = [&] {
    host.startRoutine(once(host, Wait::nextFrame(), "next"));
    host.startRoutine(once(host, Wait::routine({}), "ended"));
  };
  // Begun after the resume pass but before the end of frame 2, so it still resumes in that frame.
  host.onLateUpdate = [&] { host.startRoutine(once(host, Wait::endOfFrame(), "end")); };
  frames(2);
  EXPECT_EQ(resumedAt("next"), 3u);
  EXPECT_EQ(resumedAt("ended"), 2u);
  EXPECT_EQ(resumedAt("end"), 2u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
  engine.time().setTimeScale(0);
  host.startRoutine(once(host, Wait::seconds(0.1), "scaled"));
  host.startRoutine(once(host, Wait::realSeconds(0.1), "real"));
  host.startRoutine(once(host, Wait::nextFrame(), "next"));
  // At scale 0 the frames are still counted and real time still runs; only scaled time stands
  // still, so ten frames bring the scaled wait no nearer.
  frames(10);
  EXPECT_EQ(resumedAt("scaled"), std::nullopt);
  EXPECT_EQ(resumedAt("real"), 1u);
  EXPECT_EQ(resumedAt("next"), 1u);
  engine.time().setTimeScale(1);
  frames(1);
  // The full 0.1 s was still to go, and frame 11, the first at scale 1, supplies it.
  EXPECT_EQ(resumedAt("scaled"), 11u);
}

// A routine's life is its object's time active in the hierarchy: switching off the object or
// any object above it ends the routine for good, as does destroying it.
TEST_F(RoutineTest, EndsWhenItsObjectOrAnObjectAboveItIsDeactivatedOrDestroyed) {
  enum class Ending { Deactivated, ParentDeactivated, GrandparentDeactivated, Destroyed, ParentDestroyed };
  const struct {
    const char* name;
    Ending ending;
  } cases[] = {
      {"its object deactivated", Ending::Deactivated},
      {"its parent deactivated", Ending::ParentDeactivated},
      {"its grandparent deactivated", Ending::GrandparentDeactivated},
      {"its object destroyed", Ending::Destroyed},
      {"its parent destroyed", Ending::ParentDestroyed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& grandparent = engine.createObject("Grandparent");
    GameObject& parent = engine.createObject("Parent", &grandparent.transform());
    GameObject& owner = engine.createObject("Owner", &parent.transform());
    Host& h = owner.addComponent<Host>();
    h.journal = &events;
    const RoutineHandle handle = h.startRoutine(ticking(h, "tick"));
    frames(1);
    // Stays null in the two cases that destroy, since those objects must not be touched again
    // after the next frame.
    GameObject* switchedOff = nullptr;
    switch (c.ending) {
      case Ending::Deactivated: switchedOff = &owner; break;
      case Ending::ParentDeactivated: switchedOff = &parent; break;
      case Ending::GrandparentDeactivated: switchedOff = &grandparent; break;
      case Ending::Destroyed: engine.destroy(owner); break;
      case Ending::ParentDestroyed: engine.destroy(parent); break;
    }
    if (switchedOff) {
      switchedOff->setActive(false);
      // Ended at once, not at the next resume point.
      EXPECT_FALSE(engine.scheduler().isRunning(handle));
    }
    frames(1);
    events.clear();
    // Switching the object on again must not revive the routine: the two frames that follow would
    // show a "tick" if it had only been paused.
    if (switchedOff) switchedOff->setActive(true);
    frames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(engine.scheduler().isRunning(handle));
    // Takes the rest of the family with it. The frame after it carries the destruction out, so the
    // next case starts without leftovers.
    engine.destroy(grandparent);
    frames(1);
  }
}

// Disabling only the component leaves its routines running, as its object is still active.
TEST_F(RoutineTest, KeepsRunningWhenOnlyItsComponentIsDisabled) {
  const RoutineHandle handle = host.startRoutine(ticking(host, "tick"));
  host.setEnabled(false);
  frames(2);
  EXPECT_TRUE(engine.scheduler().isRunning(handle));
  // The entry @0 is the first step inside startRoutine; the other two come from frames run while
  // the component was disabled.
  EXPECT_EQ(events, (Journal{"tick@0", "tick@1", "tick@2"}));
}

// Under an inactive parent the object is inactive too, though it is switched on itself.
TEST_F(RoutineTest, CannotStartWhileItsObjectIsInactiveInTheHierarchy) {
  const struct {
    const char* name;
    bool selfActive;
    bool parentActive;
  } cases[] = {
      {"its object switched off", false, true},
      {"its parent switched off", true, false},
      {"both switched off", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case expects exactly one line, so the message of the case before has to go.
    engine.log().clear();
    events.clear();
    GameObject& parent = engine.createObject("Parent");
    GameObject& child = engine.createObject("Child", &parent.transform());
    Host& h = child.addComponent<Host>();
    h.journal = &events;
    child.setActive(c.selfActive);
    parent.setActive(c.parentActive);
    const RoutineHandle handle = h.startRoutine(once(h, Wait::nextFrame(), "r"));
    EXPECT_FALSE(handle.isSet());
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
    // Not even the first step ran, unlike a normal start, which would have left "r:begin".
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_EQ(engine.log().lines()[0].text, "\"Parent/Child\": a routine cannot start while its object is inactive");
    engine.destroy(parent);
    frames(1);
  }
}

// An exception ends only the routine it escapes, in its first step or after a wait, and is logged.
TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutineAndIsLogged) {
  // With false it throws in its first step, while startRoutine is still running; with true it
  // throws in frame 1, inside the scheduler's pass. In neither case may the exception reach the
  // test or stop the frame.
  auto failing = [](Host& h, bool waitFirst) -> Routine {
    if (waitFirst) co_await Wait::nextFrame();
    h.note("failing");
    throw std::runtime_error("out of planks");
  };
  const RoutineHandle first = host.startRoutine(failing(host, false));
  const RoutineHandle later = host.startRoutine(failing(host, true));
  const RoutineHandle other = host.startRoutine(ticking(host, "tick"));
  EXPECT_FALSE(first.isSet());
  frames(2);

  EXPECT_FALSE(engine.scheduler().isRunning(later));
  EXPECT_TRUE(engine.scheduler().isRunning(other));
  // The failure happens in frame 1, so a tick in frame 2 shows that the other routine outlived it.
  EXPECT_EQ(count("tick@2"), 1);
  const std::string line = "a routine of RoutineHost on \"Host\" ended by an exception: out of planks";
  ASSERT_EQ(engine.log().lines().size(), 2u);
  for (const LogLine& logged : engine.log().lines()) {
    EXPECT_EQ(logged.level, LogLevel::Error);
    EXPECT_EQ(logged.text, line);
  }
}

TEST_F(RoutineTest, HandleStopsIt) {
  RoutineHandle handle = host.startRoutine(ticking(host, "tick"));
  frames(1);
  host.stopRoutine(handle);
  // stopRoutine also clears the handle it is given, so the caller is not left with one that names
  // an ended routine.
  EXPECT_FALSE(handle.isSet());
  frames(2);
  EXPECT_EQ(events, (Journal{"tick@0", "tick@1"}));
}

// The handle is a reference because it has no value yet during the first step: the caller assigns
// it when startRoutine returns. By the second step it names this routine.
Routine stopsItself(Host& host, RoutineHandle& self) {
  host.note("first");
  co_await Wait::nextFrame();
  // The frame cannot be destroyed while its own code is running, so the stop takes hold at the
  // next co_await.
  host.stopRoutine(self);
  host.note("rest of the step");
  co_await Wait::nextFrame();
  host.note("never");
}

// A routine that stops itself finishes the step it is in and takes no further one.
TEST_F(RoutineTest, HandleStopsItFromInsideItself) {
  RoutineHandle self;
  self = host.startRoutine(stopsItself(host, self));
  // Taken because the routine's own stop clears `self`, which would leave nothing to ask the
  // scheduler about.
  const RoutineHandle copy = self;
  frames(3);
  EXPECT_EQ(events, (Journal{"first@0", "rest of the step@1"}));
  EXPECT_FALSE(engine.scheduler().isRunning(copy));
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesEndsOnlyThatComponentsRoutines) {
  // A second component of the same class on the same object, so the routines are told apart by the
  // component that started them, not by object or type.
  Host& other = object.addComponent<Host>();
  other.journal = &events;
  host.startRoutine(ticking(host, "a"));
  host.startRoutine(ticking(host, "b"));
  other.startRoutine(ticking(other, "c"));
  events.clear();
  host.stopAllRoutines();
  frames(1);
  EXPECT_EQ(events, (Journal{"c@1"}));
}

// Ends a routine when the frame that holds it goes, as a routine's locals may.
struct StopsOnExit {
  Host& host;
  // A reference, so the handle is read when the guard goes and not when it is made; it may be
  // filled in after the routine has started.
  RoutineHandle& target;
  ~StopsOnExit() { host.stopRoutine(target); }
};

Routine holding(Host& host, RoutineHandle& stopOnExit, std::string name) {
  // Lives in the coroutine's frame, so it is destroyed also when the routine is ended while
  // suspended in the endless loop.
  const StopsOnExit guard{host, stopOnExit};
  for (;;) {
    host.note(name);
    co_await Wait::nextFrame();
  }
}

// Owners' routines interleaved in start order; ending one owner ends exactly its own, also when
// ending one of them ends another of the same owner from its frame's destructor.
TEST_F(RoutineTest, EndingAnOwnerEndsExactlyItsRoutines) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    GameObject& owner = engine.createObject("Owner");
    Host& ending = owner.addComponent<Host>();
    ending.journal = &events;
    // The guards of "a" and "b" refer to these, so both must outlive those routines. `last` is
    // filled in once "c" exists, which makes the end of "a" stop "c"; `none` stays unset, so the
    // guard of "b" stops nothing.
    RoutineHandle last, none;
    ending.startRoutine(holding(ending, last, "a"));
    const RoutineHandle kept = host.startRoutine(ticking(host, "kept"));
    ending.startRoutine(holding(ending, none, "b"));
    last = ending.startRoutine(ticking(ending, "c"));
    EXPECT_EQ(engine.scheduler().runningCount(), 4u);
    if (destroy) {
      engine.destroy(owner);
    } else {
      owner.setActive(false);
    }
    frames(1);
    // Started as a, kept, b, c: ending "a" also removes "c" while the owner's routines are being
    // ended. Just "kept" may remain, neither skipped over nor taken along.
    EXPECT_EQ(engine.scheduler().runningCount(), 1u);
    EXPECT_TRUE(engine.scheduler().isRunning(kept));
    events.clear();
    frames(1);
    // The count is read from the engine because both passes of the loop share it, so the frame
    // number differs between them.
    EXPECT_EQ(events, (Journal{"kept@" + std::to_string(engine.time().frameCount())}));
    if (!destroy) engine.destroy(owner);
    host.stopAllRoutines();
    frames(1);
    events.clear();
  }
}

Routine inner(Host& host, double seconds) {
  host.note("inner:begin");
  co_await Wait::seconds(seconds);
  host.note("inner:end");
}

Routine outer(Host& host, double seconds) {
  host.note("outer:begin");
  // The inner routine takes its first step before the outer one suspends, hence "inner:begin"
  // comes straight after "outer:begin". Both are then due in the same frame, and the outer one
  // must not lag a frame behind.
  co_await Wait::routine(host.startRoutine(inner(host, seconds)));
  host.note("outer:resumed");
}

// Holds a copy of the handle, so the wait still knows its target after stopRoutine has cleared the
// caller's.
Routine awaiting(Host& host, RoutineHandle other) {
  co_await Wait::routine(other);
  host.note("waiter:resumed");
}

// Whether the awaited routine comes before or after the waiter, and whether it ends or is
// stopped, the waiter resumes in the frame it ended.
TEST_F(RoutineTest, AwaitingAnotherRoutineResumesInTheFrameItEnds) {
  const auto run = [](Engine& e, int count) {
    for (int i = 0; i < count; ++i) e.runFrame(0.1);
  };
  const struct {
    const char* name;
    std::function<void(Host&, Engine&)> play;
    Journal journal;
  } cases[] = {
      {"one it starts itself",
       [&](Host& h, Engine& e) {
         h.startRoutine(outer(h, 0.2));
         run(e, 3);
       },
       {"outer:begin@0", "inner:begin@0", "inner:end@2", "outer:resumed@2"}},
      {"one started earlier",
       [&](Host& h, Engine& e) {
         // The inner routine is started while the argument is evaluated, so here the awaited one
         // comes before its waiter; in the case above it comes after.
         h.startRoutine(awaiting(h, h.startRoutine(inner(h, 0.2))));
         run(e, 3);
       },
       {"inner:begin@0", "inner:end@2", "waiter:resumed@2"}},
      {"one that is stopped",
       [&](Host& h, Engine& e) {
         RoutineHandle target = h.startRoutine(ticking(h, "tick"));
         h.startRoutine(awaiting(h, target));
         run(e, 1);
         // Falls between frames 1 and 2, so there is no "tick@2" and the waiter resumes in the
         // pass of frame 2.
         h.stopRoutine(target);
         run(e, 1);
       },
       {"tick@0", "tick@1", "waiter:resumed@2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Engine fresh;
    Host& h = fresh.createObject("Owner").addComponent<Host>();
    h.journal = &events;
    c.play(h, fresh);
    EXPECT_EQ(events, c.journal);
  }
}

TEST_F(RoutineTest, AwaitingAnEndedRoutineAfterTheTimedPassResumesNextFrameWhateverEndsAtTheEndOfTheFrame) {
  for (const bool otherEnds : {false, true}) {
    SCOPED_TRACE(otherEnds ? "another routine ends at the end of the frame" : "nothing else ends");
    events.clear();
    Engine fresh;
    GameObject& owner = fresh.createObject("Owner");
    Host& h = owner.addComponent<Host>();
    h.journal = &events;
    fresh.runFrame(0.1);
    // Runs in frame 2 after its resume pass, so the waiter is due in frame 3. If the end of
    // another routine in frame 2 woke it early, the result would be 2.
    h.onLateUpdate = [&] {
      h.startRoutine(once(h, Wait::routine({}), "waiter"));
      if (otherEnds) h.startRoutine(once(h, Wait::endOfFrame(), "other"));
    };
    fresh.runFrame(0.1);
    fresh.runFrame(0.1);
    EXPECT_EQ(resumedAt("waiter"), 3u);
  }
}

// Its second step runs inside the resume pass of frame 1, so the new routine is added while the
// scheduler is going through its routines.
Routine starter(Host& host, WaitAwaiter wait) {
  co_await Wait::nextFrame();
  host.startRoutine(once(host, wait, "started"));
}

TEST_F(RoutineTest, RoutineStartedDuringTheResumePassWaitsForTheNextPass) {
  struct Case {
    const char* name;
    WaitAwaiter wait;
    std::uint64_t frame;
  };
  // The running pass must not pick up the newcomer, so most waits give 2. The end of frame 1 is
  // still ahead at that point, so that wait gives 1.
  const Case cases[] = {
      {"ended routine", Wait::routine({}), 2},
      {"end of frame", Wait::endOfFrame(), 1},
      {"next frame", Wait::nextFrame(), 2},
      {"seconds 0", Wait::seconds(0), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Engine fresh;
    GameObject& owner = fresh.createObject("Owner");
    Host& h = owner.addComponent<Host>();
    h.journal = &events;
    h.startRoutine(starter(h, c.wait));
    fresh.runFrame(0.1);
    fresh.runFrame(0.1);
    EXPECT_EQ(events, (Journal{"started:begin@1", "started:resumed@" + std::to_string(c.frame)}));
  }
}

}  // namespace
}  // namespace esc

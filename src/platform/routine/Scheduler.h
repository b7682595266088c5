#pragma once

#include "platform/routine/Routine.h"

#include <cstdint>
#include <vector>

namespace esc {

class Log;
class Time;
class Component;

// Runs the timed routines of every component, resuming them at their fixed points of the frame
// in the order they were started. Each owner's routines are linked through their slots, so
// that ending an owner costs what it has, not what every owner has.
class Scheduler {
public:
  // Routines ended by an exception are logged to `log`.
  Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Takes the routine, runs its first step at once and returns its handle (none when that first
  // step already finished it). `owner` bounds its life; it may be nullptr for engine routines.
  RoutineHandle start(Routine routine, Component* owner);
  void stop(RoutineHandle handle);
  void stopAllOwnedBy(const Component& owner);
  bool isRunning(RoutineHandle handle) const;
  std::size_t runningCount() const { return running_; }

  // Called by the frame loop.
  void beginFrame(std::uint64_t frame);
  void resumeTimed();       // after the updates: next-frame, seconds and routine-end waits
  void resumeEndOfFrame();  // the last point of the frame
  void clear();

private:
  struct Slot {
    Routine::Handle coroutine;
    Component* owner = nullptr;
    std::uint32_t generation = 0;
    double wakeAt = 0;
    std::uint64_t frame = 0;  // frame in which the current wait began
    std::uint64_t tick = 0;   // resume point in which the current wait began
    std::uint32_t previousOfOwner = 0;  // the owner's routines, in start order, linked
    std::uint32_t nextOfOwner = 0;      // through their slots (0: none)
    bool running = false;
    bool stopRequested = false;
  };

  bool isDue(const Slot& slot, bool endOfFramePass) const;
  bool awaitedHasEnded(const Slot& slot) const;
  void resumeDue(bool endOfFramePass);
  void resume(std::uint32_t index);
  void finish(std::uint32_t index);
  void arm(Slot& slot);
  void link(std::uint32_t index, Component& owner);
  void unlink(std::uint32_t index, Component& owner);
  void compactOrder();

  const Time& time_;
  Log& log_;
  std::vector<Slot> slots_{Slot{}};  // slot 0 is never used, so a zero handle names none
  std::vector<std::uint32_t> free_;
  std::vector<RoutineHandle> order_;  // live routines in start order; ended ones until compacted
  std::uint32_t nextGeneration_ = 1;
  std::uint64_t frame_ = 0;
  std::uint64_t tick_ = 0;
  std::size_t running_ = 0;
  std::uint64_t finished_ = 0;  // routines ended so far, to notice an end during a pass
  bool orderHasHoles_ = false;
};

}  // namespace esc

#include "platform/routine/Scheduler.h"

#include "platform/core/Invariant.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace esc {

namespace {
// Time waits end within this much of their due time, so that sums of frame times that round
// a hair short of a wait (0.1 + 0.1 + ... against 0.8) do not cost a whole extra frame.
constexpr double timeTolerance = 1e-6;

// Game code reports errors through the log; an exception escaping a routine ends that routine
// only, and says so in the log.
void logFailure(Log& log, std::exception_ptr failure, const Component* owner) {
  std::string what = "an exception";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    what += ": " + std::string(error.what());
  } catch (...) {
  }
  const std::string whose = owner ? "a routine of " + owner->type().name + " on \"" + owner->gameObject().path() + "\""
                                  : "an engine routine";
  log.error(whose + " ended by " + what);
}

}  // namespace

Scheduler::~Scheduler() { clear(); }

RoutineHandle Scheduler::start(Routine routine, Component* owner) {
  Routine::Handle coroutine = routine.release();
  if (!coroutine) return {};
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot = Slot{};
  slot.coroutine = coroutine;
  slot.owner = owner;
  slot.generation = nextGeneration_++;
  if (owner) link(index, *owner);
  ++running_;
  const RoutineHandle handle{index, slot.generation};
  order_.push_back(handle);
  resume(index);
  return isRunning(handle) ? handle : RoutineHandle{};
}

void Scheduler::stop(RoutineHandle handle) {
  if (!isRunning(handle)) return;
  Slot& slot = slots_[handle.index];
  if (slot.running) {
    slot.stopRequested = true;  // it is on the stack: end it once it suspends
  } else {
    finish(handle.index);
  }
}

// Back to the owner's first routine after each end: ending one runs the destructors in its
// frame, which may end others of the same owner.
void Scheduler::stopAllOwnedBy(const Component& owner) {
  std::uint32_t index = owner.firstRoutine_;
  while (index != 0) {
    Slot& slot = slots_[index];
    if (slot.stopRequested || slot.running) {
      slot.stopRequested = true;  // on the stack: it ends once it suspends
      index = slot.nextOfOwner;
    } else {
      finish(index);
      index = owner.firstRoutine_;
    }
  }
}

void Scheduler::link(std::uint32_t index, Component& owner) {
  Slot& slot = slots_[index];
  slot.previousOfOwner = owner.lastRoutine_;
  slot.nextOfOwner = 0;
  if (owner.lastRoutine_ != 0) {
    slots_[owner.lastRoutine_].nextOfOwner = index;
  } else {
    owner.firstRoutine_ = index;
  }
  owner.lastRoutine_ = index;
}

void Scheduler::unlink(std::uint32_t index, Component& owner) {
  const Slot& slot = slots_[index];
  if (slot.previousOfOwner != 0) {
    slots_[slot.previousOfOwner].nextOfOwner = slot.nextOfOwner;
  } else {
    owner.firstRoutine_ = slot.nextOfOwner;
  }
  if (slot.nextOfOwner != 0) {
    slots_[slot.nextOfOwner].previousOfOwner = slot.previousOfOwner;
  } else {
    owner.lastRoutine_ = slot.previousOfOwner;
  }
}

bool Scheduler::isRunning(RoutineHandle handle) const {
  return handle.isSet() && handle.index < slots_.size() && slots_[handle.index].generation == handle.generation &&
         !slots_[handle.index].stopRequested;
}

void Scheduler::beginFrame(std::uint64_t frame) { frame_ = frame; }

bool Scheduler::isDue(const Slot& slot, bool endOfFramePass) const {
  const WaitRequest& wait = slot.coroutine.promise().wait;
  if (endOfFramePass) return wait.kind == WaitKind::EndOfFrame && slot.tick < tick_;
  switch (wait.kind) {
    case WaitKind::EndOfFrame:
      return false;
    case WaitKind::NextFrame:
      return slot.frame < frame_;
    case WaitKind::ScaledSeconds:
      return slot.frame < frame_ && time_.time() + timeTolerance >= slot.wakeAt;
    case WaitKind::UnscaledSeconds:
      return slot.frame < frame_ && time_.realtimeSinceStartup() + timeTolerance >= slot.wakeAt;
    case WaitKind::RoutineEnd:
      return awaitedHasEnded(slot);
  }
  return false;
}

bool Scheduler::awaitedHasEnded(const Slot& slot) const {
  const WaitRequest& wait = slot.coroutine.promise().wait;
  return wait.kind == WaitKind::RoutineEnd && slot.tick < tick_ && !isRunning(wait.other);
}

void Scheduler::resumeTimed() { resumeDue(false); }

void Scheduler::resumeEndOfFrame() { resumeDue(true); }

void Scheduler::resumeDue(bool endOfFramePass) {
  ++tick_;
  // Routines started during this pass are appended and wait for a later one.
  const std::size_t count = order_.size();
  std::uint64_t seen = finished_;
  for (std::size_t i = 0; i < count; ++i) {
    const RoutineHandle handle = order_[i];
    if (isRunning(handle) && isDue(slots_[handle.index], endOfFramePass)) resume(handle.index);
  }
  // A routine waiting for one that comes later in the order was passed over before that one
  // ended: it resumes in this pass all the same. Such waits end only in the timed pass, as
  // isDue has it, so that what else ends at the end of the frame never changes when they do.
  while (!endOfFramePass && seen != finished_) {
    seen = finished_;
    for (std::size_t i = 0; i < count; ++i) {
      const RoutineHandle handle = order_[i];
      if (isRunning(handle) && awaitedHasEnded(slots_[handle.index])) resume(handle.index);
    }
  }
  compactOrder();
}

void Scheduler::resume(std::uint32_t index) {
  if (!invariant(slots_[index].coroutine && !slots_[index].coroutine.done())) return;
  const std::uint32_t generation = slots_[index].generation;
  slots_[index].running = true;
  slots_[index].coroutine.resume();
  // The vector may have grown while the routine ran: look the slot up again.
  Slot& slot = slots_[index];
  if (slot.generation != generation) return;
  slot.running = false;
  if (slot.coroutine.done() && slot.coroutine.promise().failure) {
    logFailure(log_, std::exchange(slot.coroutine.promise().failure, nullptr), slot.owner);
  }
  if (slot.coroutine.done() || slot.stopRequested) {
    finish(index);
  } else {
    arm(slot);
  }
}

void Scheduler::arm(Slot& slot) {
  const WaitRequest& wait = slot.coroutine.promise().wait;
  slot.frame = frame_;
  slot.tick = tick_;
  if (wait.kind == WaitKind::ScaledSeconds) slot.wakeAt = time_.time() + wait.seconds;
  if (wait.kind == WaitKind::UnscaledSeconds) slot.wakeAt = time_.realtimeSinceStartup() + wait.seconds;
}

void Scheduler::finish(std::uint32_t index) {
  // Finishing a free slot would hand it out twice.
  if (!invariant(index < slots_.size() && slots_[index].coroutine)) return;
  if (slots_[index].owner) unlink(index, *slots_[index].owner);
  Slot& slot = slots_[index];
  Routine::Handle coroutine = slot.coroutine;
  slot = Slot{};
  free_.push_back(index);
  orderHasHoles_ = true;
  --running_;
  ++finished_;
  coroutine.destroy();
}

void Scheduler::compactOrder() {
  if (!orderHasHoles_) return;
  std::erase_if(order_, [this](RoutineHandle handle) { return slots_[handle.index].generation != handle.generation; });
  orderHasHoles_ = false;
}

void Scheduler::clear() {
  while (!order_.empty()) {
    const RoutineHandle handle = order_.back();
    order_.pop_back();
    if (slots_[handle.index].generation == handle.generation) finish(handle.index);
  }
  orderHasHoles_ = false;
}

}  // namespace esc

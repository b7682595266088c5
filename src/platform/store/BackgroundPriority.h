#pragma once

namespace esc {

// Called by a store's background thread on itself: it then never takes the processor from the
// game's thread when it wakes (the kernel let a woken checkpointer preempt saves for up to 0.7 ms).
void lowerThreadPriority();

}  // namespace esc

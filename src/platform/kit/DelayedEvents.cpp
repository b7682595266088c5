/*
 * Runs an entry of `events` after that entry's own delay. RunEvent checks the index and starts
 * runAfterDelay, which waits and then invokes the calls. The routine holds the index rather than a
 * reference, because the list can change during the wait.
 */
#include "platform/kit/DelayedEvents.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace esc {

void DelayedEvent::declare(Record<DelayedEvent>& r) {
  r.field("delay", &DelayedEvent::delay).field("calls", &DelayedEvent::calls);
}

void DelayedEvents::declare(Declaration<DelayedEvents>& d) {
  d.field("events", &DelayedEvents::events).op("RunEvent", &DelayedEvents::RunEvent);
}

void DelayedEvents::RunEvent(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= events.size()) return;
  if (!gameObject().activeInHierarchy()) {
    // Nothing can wait on an inactive object: run it now rather than lose it.
    events[static_cast<std::size_t>(index)].calls.invoke(engine());
    return;
  }
  startRoutine(runAfterDelay(index));
}

Routine DelayedEvents::runAfterDelay(int index) {
  const float delay = events[static_cast<std::size_t>(index)].delay;
  if (delay > 0) co_await Wait::seconds(delay);
  // Checked again, since the list may have shrunk meanwhile; the entry now at this index is the
  // one invoked.
  if (static_cast<std::size_t>(index) < events.size()) events[static_cast<std::size_t>(index)].calls.invoke(engine());
}

}  // namespace esc

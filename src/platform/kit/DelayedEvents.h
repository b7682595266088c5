#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

#include <string_view>
#include <vector>

namespace esc {

template <class T>
class Declaration;
template <class R>
class Record;

// One entry of a delayed-event list: its scene event, run `delay` scaled seconds after it is asked for.
struct DelayedEvent {
  float delay = 0;
  SceneEvent calls;

  static constexpr std::string_view typeName = "DelayedEvent";
  static void declare(Record<DelayedEvent>& r);
};

// Runs event N of its list after that event's own delay; N at or past the end does nothing.
class DelayedEvents : public Component {
public:
  static constexpr std::string_view typeName = "DelayedEvents";
  static void declare(Declaration<DelayedEvents>& d);

  void RunEvent(int index);

  std::vector<DelayedEvent> events;

private:
  Routine runAfterDelay(int index);
};

}  // namespace esc

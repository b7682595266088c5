/*
 * Declares a task's state and text to reflection by member name.
 */
#include "hud/TaskData.h"

#include "platform/reflect/Record.h"

namespace esc {

void TaskData::declare(Record<TaskData>& r) {
  r.field("progressType", &TaskData::progressType).field("taskText", &TaskData::taskText);
}

}  // namespace esc

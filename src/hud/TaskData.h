#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace esc {

template <class R>
class Record;
template <class E>
struct EnumNames;

// A task's state; scene files and scenarios write it by name or number.
enum class TaskProgressType { pending, failed, skipped, completed };

template <>
struct EnumNames<TaskProgressType> {
  static constexpr std::array names{"pending", "failed", "skipped", "completed"};
};

// One task of a mission. It is shared, not copied: the row that shows it and the caller that
// made it hold the same record, so a caller sees the state changes the panel writes into it.
struct TaskData {
  TaskData() = default;
  explicit TaskData(std::string text, TaskProgressType type = TaskProgressType::pending)
      : progressType(type), taskText(std::move(text)) {}

  static constexpr std::string_view typeName = "TaskData";
  static void declare(Record<TaskData>& r);

  TaskProgressType progressType = TaskProgressType::pending;
  std::string taskText;  // may hold rich-text tags
};

}  // namespace esc

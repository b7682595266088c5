#pragma once

#include <string_view>

namespace esc {

template <class R>
class Record;

// One key of the key-icon table: which picture of the tooltip label's sprite sheet shows it.
struct InputIconData {
  static constexpr std::string_view typeName = "InputIconData";
  static void declare(Record<InputIconData>& r);

  int Index = 0;
  int Key = 0;  // a key code in the input layer's numbering
};

}  // namespace esc

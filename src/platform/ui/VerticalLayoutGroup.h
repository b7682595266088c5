/*
 * A layout group whose constructor fixes the axis to vertical and leaves the rest to LayoutGroup.
 */
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace esc {

class VerticalLayoutGroup : public LayoutGroup {
public:
  static constexpr std::string_view typeName = "VerticalLayoutGroup";
  static void declare(Declaration<VerticalLayoutGroup>& d);

  VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

}  // namespace esc

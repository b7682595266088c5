/*
 * Fixes the layout axis to horizontal at construction, leaving all measuring and placing of
 * children to LayoutGroup.
 */
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace esc {

class HorizontalLayoutGroup : public LayoutGroup {
public:
  static constexpr std::string_view typeName = "HorizontalLayoutGroup";
  static void declare(Declaration<HorizontalLayoutGroup>& d);

  HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

}  // namespace esc

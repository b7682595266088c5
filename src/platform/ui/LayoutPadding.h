#pragma once

#include "platform/reflect/Record.h"

#include <string_view>

namespace esc {

// Room kept free inside a layout group's rectangle, in pixels.
struct LayoutPadding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

  static constexpr std::string_view typeName = "LayoutPadding";
  static void declare(Record<LayoutPadding>& r) {
    r.field("left", &LayoutPadding::left)
        .field("right", &LayoutPadding::right)
        .field("top", &LayoutPadding::top)
        .field("bottom", &LayoutPadding::bottom);
  }
};

}  // namespace esc

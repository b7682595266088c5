#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/LayoutPadding.h"
#include "platform/ui/TextAlignment.h"

#include <glm/vec2.hpp>

namespace esc {

template <class T>
class Declaration;
class RectTransform;

// Places the active children that have a RectTransform one after another along one axis, every
// layout pass while the group is enabled. The group drives each child's anchors and pivot to
// its own top-left corner, so a child's anchoredPosition becomes its top-left corner measured
// from the group's (x right, y up): a row runs to +x and a column to -y. Inactive children take
// no room.
class LayoutGroup : public Component {
public:
  static constexpr std::string_view typeName = "LayoutGroup";

  enum class Axis { Horizontal, Vertical };

  void awake() override;
  void layoutArrange() override;

  // Sum of the children's sizes and the spacing along the axis, the largest child across it,
  // plus the padding.
  glm::vec2 preferredSize() const;

  float spacing = 0;
  LayoutPadding padding;
  // Where the run of children sits in the group's rectangle (less the padding).
  TextAlignment childAlignment = TextAlignment::topLeft;

protected:
  explicit LayoutGroup(Axis axis) : axis_(axis) {}

  template <class G>
  static void declareFields(Declaration<G>& d) {
    d.field("spacing", &LayoutGroup::spacing)
        .field("padding", &LayoutGroup::padding)
        .field("childAlignment", &LayoutGroup::childAlignment);
  }

private:
  // Calls `visit` with each active child's RectTransform, in order; runs every layout pass, so
  // it builds no list.
  template <class Visit>
  void forEachArranged(Visit visit) const;

  Axis axis_;
};

}  // namespace esc

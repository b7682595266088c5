#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class CanvasGroup;
class Image;
class RectTransform;
class TextLabel;
class Transform;
class WaypointWorldMarker;

// A waypoint's screen marker on the screen-overlay canvas. Its pivot is placed on the target's
// pixel through the canvas's layout, and its world position is that pixel (from the
// bottom-left corner). Over the target while the
// target is in view; held at the screen's margin, its arrow turned toward the target, while it
// is not.
class WaypointMarkerUI : public Component {
public:
  static constexpr std::string_view typeName = "WaypointMarkerUI";
  static void declare(Declaration<WaypointMarkerUI>& d);

  void SetMarker(WaypointWorldMarker* marker);

  void start() override;
  void lateUpdate() override;

  Ref<Image> onScreenImage;
  Ref<Image> offScreenImage;
  Ref<Transform> offScreenParent;  // the arrow's holder, turned to turn the arrow
  Ref<TextLabel> titleText;
  Ref<TextLabel> distanceText;
  Ref<WaypointWorldMarker> worldMarker;
  Ref<RectTransform> rectT;
  Ref<CanvasGroup> canvasGroup;
};

}  // namespace esc

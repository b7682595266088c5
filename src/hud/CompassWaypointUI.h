#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class TextLabel;
class WaypointWorldMarker;

// A waypoint's marker on the compass bar, placed by the target's bearing from the view
// direction: a target 90 degrees off sits one strip width from the centre, held within the bar.
class CompassWaypointUI : public Component {
public:
  static constexpr std::string_view typeName = "CompassWaypointUI";
  static void declare(Declaration<CompassWaypointUI>& d);

  void start() override;
  void lateUpdate() override;

  Ref<WaypointWorldMarker> worldMarker;
  Ref<Image> Icon;
  Ref<TextLabel> DistanceText;
  Ref<RectTransform> parentRect;  // the compass bar
  Ref<RectTransform> compass;     // the strip standing for 360 degrees
  Ref<RectTransform> myRectTr;
  Ref<Camera> cam;
  Ref<CanvasGroup> canvasGroup;
};

}  // namespace esc

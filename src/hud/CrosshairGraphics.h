#pragma once

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class Transform;

// The root of a crosshair template: the holders of its normal and hit-marker images. Its
// animator beside it plays the looks ("Show", "Idle", "Hit", "Shoot", "Highlight", "Hide").
class CrosshairGraphics : public Component {
public:
  static constexpr std::string_view typeName = "CrosshairGraphics";
  static void declare(Declaration<CrosshairGraphics>& d);

  // Only the images shown at the time of the call take the colour.
  void SetColor(Color newColor);
  void SetHitColor(Color newColor);

  Ref<Transform> CrosshairParent;
  Ref<Transform> CrosshairHitParent;
};

}  // namespace esc

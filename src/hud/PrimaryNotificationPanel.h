#pragma once

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace esc {

template <class T>
class Declaration;
class AnimationController;
class CanvasGroup;
class RectTransform;
class TextLabel;

// The large two-line notification with a divider under the second line that follows the longer
// text. Its show, stay and hide sequence runs on the facade.
class PrimaryNotificationPanel : public Component {
public:
  static constexpr std::string_view typeName = "PrimaryNotificationPanel";
  static void declare(Declaration<PrimaryNotificationPanel>& d);

  void CreatePrimaryNotification(std::string topText, std::string bottomText, Color topTextColor,
                                 Color bottomTextColor);
  void Show();
  void Hide();

  void awake() override;

  Ref<TextLabel> topTitleText;
  Ref<TextLabel> bottomTitleText;
  Ref<RectTransform> bottomDivider;
  Ref<AnimationController> AnimCont;
  Ref<CanvasGroup> canvasGroup;

private:
  Routine SetBottomDivider();
};

}  // namespace esc

#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace esc {

template <class T>
class Declaration;
class AnimationController;
class Image;
class TextLabel;

// The smaller notification: a top line, an optional bottom line, a tooltip line and an icon.
// It stays until hidden or until its auto-hide delay runs out; a new one overwrites it.
class SecondaryNotificationManager : public Component {
public:
  static constexpr std::string_view typeName = "SecondaryNotificationManager";
  static void declare(Declaration<SecondaryNotificationManager>& d);

  void Create(std::string toptext, std::string bottomText, std::string tooltip, float hideDelay, Sprite icon,
              Color topTextColor, Color bottomTextColor);
  void Hide(float hideTime = 0);
  Routine Hiding(float startwait = 0.1f);

  void awake() override;

  Ref<TextLabel> topTitleText;
  Ref<TextLabel> bottomTitleText;
  Ref<TextLabel> tooltipText;
  Ref<Image> Icon;
  Sprite defaultIconImage;
  Ref<AnimationController> animCont;
  RoutineHandle hideRoutine;

private:
  Routine Showing();
  void play(const char* state);

  // Every hide still pending, hideRoutine among them, so that a new notification cancels them all.
  std::vector<RoutineHandle> pendingHides_;
};

}  // namespace esc

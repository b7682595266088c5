#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace esc {

template <class T>
class Declaration;
class AnimationController;
class Image;
class TextLabel;

// The one-line input hint, with a backing shadow fitted to the text as it is drawn.
class InputTooltipManager : public Component {
public:
  static constexpr std::string_view typeName = "InputTooltipManager";
  static void declare(Declaration<InputTooltipManager>& d);

  // Shows the text and cancels the hide started last.
  void Set(std::string text);
  // Plays "Hide" after hideTime seconds and switches the panel off a second later.
  void Hide(float hideTime = 0);

  void awake() override;

  Ref<TextLabel> tooltipText;
  Sprite keyboardLight;
  Sprite keyboardDark;
  Ref<Image> Shadow;
  Ref<AnimationController> animCont;
  RoutineHandle hideRoutine;  // kept after the hide ends

private:
  Routine FittingShadow();
  Routine Hiding(float wait);
  void play(const char* state);
};

}  // namespace esc

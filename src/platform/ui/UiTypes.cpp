/*
 * Registers the UI's component types with the reflection system, one registerType call for each,
 * from RectTransform and Canvas to the touch controls and the orientation prompt. The function
 * holds no state and makes no choice; a type is added by including its header and giving it a line
 * here.
 */
#include "platform/PlatformTypes.h"

#include "platform/reflect/Declaration.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OrientationPrompt.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace esc {

void registerUiTypes() {
  registerType<RectTransform>();
  registerType<Canvas>();
  registerType<RectMask>();
  registerType<TextLabel>();
  registerType<Image>();
  registerType<Slider>();
  registerType<CanvasGroup>();
  registerType<HorizontalLayoutGroup>();
  registerType<VerticalLayoutGroup>();
  registerType<Button>();
  registerType<TouchControls>();
  registerType<OrientationPrompt>();
}

}  // namespace esc

#include "hud/InputTooltipManager.h"

#include "hud/AnimationController.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace esc {

namespace {

const glm::vec2 shadowMargin{60, 50};
constexpr double hideAnimationSeconds = 1;

}  // namespace

void InputTooltipManager::declare(Declaration<InputTooltipManager>& d) {
  using I = InputTooltipManager;
  d.field("tooltipText", &I::tooltipText)
      .field("keyboardLight", &I::keyboardLight)
      .field("keyboardDark", &I::keyboardDark)
      .field("Shadow", &I::Shadow)
      .field("animCont", &I::animCont)
      .op("Set", &I::Set)
      .op("Hide", &I::Hide, 0.0f);
}

void InputTooltipManager::awake() { animCont = gameObject().getComponent<AnimationController>(); }

// A hidden panel runs no routines: the text is written, the rest waits for the panel to show.
void InputTooltipManager::Set(std::string text) {
  if (TextLabel* label = tooltipText.get()) label->setText(std::move(text));
  if (!gameObject().activeInHierarchy()) return;
  startRoutine(FittingShadow());
  play("Show");
  if (hideRoutine.isSet()) stopRoutine(hideRoutine);
}

void InputTooltipManager::Hide(float hideTime) {
  if (!gameObject().activeInHierarchy()) return;
  hideRoutine = startRoutine(Hiding(hideTime));
}

// At the end of the frame the label has laid out its new text; the shadow takes the size of
// what is drawn, in the face that draws it.
Routine InputTooltipManager::FittingShadow() {
  co_await Wait::endOfFrame();
  const TextLabel* label = tooltipText.get();
  Image* shadow = Shadow.get();
  if (!label || !shadow) co_return;
  RectTransform::on(shadow->gameObject()).sizeDelta = label->renderedBounds() + shadowMargin;
}

Routine InputTooltipManager::Hiding(float wait) {
  co_await Wait::seconds(wait);
  play("Hide");
  co_await Wait::seconds(hideAnimationSeconds);
  gameObject().setActive(false);
}

void InputTooltipManager::play(const char* state) {
  if (AnimationController* controller = animCont.get()) controller->Play(state);
}

}  // namespace esc

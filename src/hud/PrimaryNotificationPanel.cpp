/*
 * Drives a two-line notification: the texts and colours are written at once, while the divider is
 * resized by a routine at the end of the frame. Showing and hiding are separate calls that only
 * play animations and set the alpha, so the caller decides when each happens.
 */
#include "hud/PrimaryNotificationPanel.h"

#include "hud/AnimationController.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>

namespace esc {

namespace {

// Added to the wider label, so the divider reaches a little past the text; the two limits below
// apply to the sum.
constexpr float dividerMargin = 50;
constexpr float dividerMinWidth = 150;
constexpr float dividerMaxWidth = 800;

void write(TextLabel* label, std::string text, Color color) {
  if (!label) return;
  label->setText(std::move(text));
  label->color = color;
}

// A missing label or rectangle counts as width 0, which lets the other label alone decide the
// divider's width.
float rectWidth(const TextLabel* label) {
  if (!label) return 0;
  const RectTransform* rect = label->gameObject().getComponent<RectTransform>();
  return rect ? rect->width() : 0;
}

}  // namespace

void PrimaryNotificationPanel::declare(Declaration<PrimaryNotificationPanel>& d) {
  using P = PrimaryNotificationPanel;
  d.field("topTitleText", &P::topTitleText)
      .field("bottomTitleText", &P::bottomTitleText)
      .field("bottomDivider", &P::bottomDivider)
      .field("AnimCont", &P::AnimCont)
      .field("canvasGroup", &P::canvasGroup)
      .op("CreatePrimaryNotification", &P::CreatePrimaryNotification)
      .op("Show", &P::Show)
      .op("Hide", &P::Hide);
}

void PrimaryNotificationPanel::awake() {
  AnimCont = gameObject().getComponent<AnimationController>();
  canvasGroup = gameObject().getComponent<CanvasGroup>();
}

void PrimaryNotificationPanel::CreatePrimaryNotification(std::string topText, std::string bottomText,
                                                         Color topTextColor, Color bottomTextColor) {
  write(topTitleText.get(), std::move(topText), topTextColor);
  write(bottomTitleText.get(), std::move(bottomText), bottomTextColor);
  // On a hidden panel the texts are still written, but no routine is started and the divider keeps
  // its width.
  if (gameObject().activeInHierarchy()) startRoutine(SetBottomDivider());
}

void PrimaryNotificationPanel::Show() {
  if (AnimationController* controller = AnimCont.get()) controller->Play("Show");
  // Set directly as well, so the panel becomes opaque even without an animation controller.
  if (CanvasGroup* group = canvasGroup.get()) group->setAlpha(1);
}

void PrimaryNotificationPanel::Hide() {
  if (AnimationController* controller = AnimCont.get()) controller->Play("Hide");
}

// The labels' rectangles only follow their new texts once a layout pass has run.
Routine PrimaryNotificationPanel::SetBottomDivider() {
  co_await Wait::endOfFrame();
  RectTransform* divider = bottomDivider.get();
  if (!divider) co_return;
  // Labels 300 and 420 wide give 420 + 50 = 470, used as it is; a widest label of 60 gives 110,
  // raised to 150, and one of 900 gives 950, cut to 800.
  const float width = std::max(rectWidth(topTitleText.get()), rectWidth(bottomTitleText.get())) + dividerMargin;
  divider->sizeDelta.x = width < dividerMinWidth ? dividerMinWidth : std::min(width, dividerMaxWidth);
}

}  // namespace esc

/*
 * Shows one notification at a time in a reused panel. Create first cancels the pending hides, then
 * overwrites the texts and icon, starts the show routine and, if asked, schedules a hide. Hides
 * run as routines that end by deactivating the panel, and pendingHides_ holds their handles so
 * that the next Create can stop them all.
 */
#include "hud/SecondaryNotificationManager.h"

#include "hud/AnimationController.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace esc {

namespace {

// The panel stays active this long after "Hide" starts, so that the animation can play out.
constexpr double hideAnimationSeconds = 1.0;

}  // namespace

void SecondaryNotificationManager::declare(Declaration<SecondaryNotificationManager>& d) {
  using S = SecondaryNotificationManager;
  d.field("topTitleText", &S::topTitleText)
      .field("bottomTitleText", &S::bottomTitleText)
      .field("tooltipText", &S::tooltipText)
      .field("Icon", &S::Icon)
      .field("defaultIconImage", &S::defaultIconImage)
      .field("animCont", &S::animCont)
      .op("Create", &S::Create)
      .op("Hide", &S::Hide, 0.0f);
}

void SecondaryNotificationManager::awake() { animCont = gameObject().getComponent<AnimationController>(); }

void SecondaryNotificationManager::Create(std::string toptext, std::string bottomText, std::string tooltip,
                                          float hideDelay, Sprite icon, Color topTextColor,
                                          Color bottomTextColor) {
  // A tooltip or icon alone is not enough. Leaving before the cancelling below keeps the current
  // notification and its timers untouched.
  if (toptext.empty() && bottomText.empty()) return;
  // Only the last hide holds hideRoutine, but an earlier one still pending would take the new
  // notification down with it.
  for (RoutineHandle& pending : pendingHides_) stopRoutine(pending);
  pendingHides_.clear();
  hideRoutine = {};

  if (TextLabel* top = topTitleText.get()) {
    top->setText(std::move(toptext));
    top->color = topTextColor;
  }
  if (TextLabel* bottom = bottomTitleText.get()) {
    // An empty bottom line is switched off as an object, and comes back when a later notification
    // has text for it.
    bottom->gameObject().setActive(!bottomText.empty());
    bottom->setText(std::move(bottomText));
    bottom->color = bottomTextColor;
  }
  if (TextLabel* line = tooltipText.get()) line->setText(std::move(tooltip));
  if (Image* image = Icon.get()) image->sprite = icon ? std::move(icon) : defaultIconImage;

  if (gameObject().activeInHierarchy()) startRoutine(Showing());
  // The delay counts from this call, not from the end of the show animation: 4 plays "Hide" after
  // 4 seconds and deactivates the panel at about 5. With 0 or less it stays until Hide is called.
  if (hideDelay > 0) Hide(hideDelay);
}

// A hide already pending keeps running; the panel goes at the first one to finish.
void SecondaryNotificationManager::Hide(float hideTime) {
  if (!gameObject().activeInHierarchy()) return;
  Scheduler& scheduler = engine().scheduler();
  // Handles of finished hides are dropped first, so repeated calls do not make the list grow
  // without end.
  std::erase_if(pendingHides_, [&](RoutineHandle handle) { return !scheduler.isRunning(handle); });
  hideRoutine = startRoutine(Hiding(hideTime));
  pendingHides_.push_back(hideRoutine);
}

Routine SecondaryNotificationManager::Hiding(float startwait) {
  co_await Wait::seconds(startwait);
  play("Hide");
  co_await Wait::seconds(hideAnimationSeconds);
  gameObject().setActive(false);
}

// Switching the row's layout off for the rest of the frame makes it rebuild with the new texts.
Routine SecondaryNotificationManager::Showing() {
  const Ref<HorizontalLayoutGroup> layout = gameObject().getComponentInChildren<HorizontalLayoutGroup>();
  if (layout) layout->setEnabled(false);
  co_await Wait::endOfFrame();
  // Tested again because the layout may have gone during the wait; "Show" plays only once it is
  // back on.
  if (layout) layout->setEnabled(true);
  play("Show");
}

void SecondaryNotificationManager::play(const char* state) {
  if (AnimationController* controller = animCont.get()) controller->Play(state);
}

}  // namespace esc

/*
 * Raises the HUD's primary, secondary and pickup notifications. For each kind the shorter
 * overloads fill in colours, delays or an empty icon and end in the fullest overload, which alone
 * reaches the panel. Secondary and pickup notifications are handed to their managers in a single
 * call. A primary one is timed here instead, by a routine that switches the panel on, shows it,
 * hides it and switches it off; its handle is kept in showPrimaryNotifRoutine so that a newer
 * notification can stop the older sequence.
 */
#include "hud/PanelForwarding.h"
#include "hud/PickupNotificationManager.h"
#include "hud/PrimaryNotificationPanel.h"
#include "hud/SecondaryNotificationManager.h"
#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

namespace {

// Stay time for the overload that is given only the two titles.
constexpr float primaryStaySeconds = 2;
// Time between the panel's Hide and the switching off of its object, leaving room for whatever
// Hide plays.
constexpr double primaryHideSeconds = 2.0;

using enum Activation;

}  // namespace

void TrelvoHudManager::declareNotificationOperations(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
  using S = std::string;
  // Two trailing values on the overload with a tooltip and an icon let it be called with just the
  // two texts. The overload with colours has none, so it needs all seven arguments.
  d.op("CreatePrimaryNotification", static_cast<void (H::*)(S, S)>(&H::CreatePrimaryNotification))
      .op("CreatePrimaryNotification", static_cast<void (H::*)(S, S, float)>(&H::CreatePrimaryNotification))
      .op("CreatePrimaryNotification",
          static_cast<void (H::*)(S, S, float, float)>(&H::CreatePrimaryNotification))
      .op("CreatePrimaryNotification",
          static_cast<void (H::*)(S, S, float, float, Color, Color)>(&H::CreatePrimaryNotification))
      .op("CreateSecondaryNotification", static_cast<void (H::*)(S, S, float)>(&H::CreateSecondaryNotification))
      .op("CreateSecondaryNotification", static_cast<void (H::*)(S, S, S, Sprite)>(&H::CreateSecondaryNotification),
          hudDefault::noTooltip, hudDefault::noIcon)
      .op("CreateSecondaryNotification",
          static_cast<void (H::*)(S, S, S, float, Sprite)>(&H::CreateSecondaryNotification),
          hudDefault::noIcon)
      .op("CreateSecondaryNotification",
          static_cast<void (H::*)(S, S, S, float, Sprite, Color, Color)>(&H::CreateSecondaryNotification))
      .op("HideSecondaryNotification", static_cast<void (H::*)(float)>(&H::HideSecondaryNotification),
          hudDefault::noDelay)
      .op("CreatePickupNotification", static_cast<void (H::*)(S, float, float)>(&H::CreatePickupNotification),
          hudDefault::noDelay, hudDefault::pickupStaySeconds)
      .op("CreatePickupNotification",
          static_cast<void (H::*)(S, Sprite, float, float)>(&H::CreatePickupNotification),
          hudDefault::noDelay, hudDefault::pickupStaySeconds);
}

// Starts with no extra delay, stays for primaryStaySeconds and draws both titles in white.
void TrelvoHudManager::CreatePrimaryNotification(std::string topTitleText, std::string bottomTitleText) {
  CreatePrimaryNotification(std::move(topTitleText), std::move(bottomTitleText), primaryStaySeconds, 0,
                            Color::white(), Color::white());
}

void TrelvoHudManager::CreatePrimaryNotification(std::string topTitleText, std::string bottomTitleText,
                                                 float StayTime) {
  CreatePrimaryNotification(std::move(topTitleText), std::move(bottomTitleText), StayTime, 0, Color::white(),
                            Color::white());
}

void TrelvoHudManager::CreatePrimaryNotification(std::string topTitleText, std::string bottomTitleText,
                                                 float StayTime, float initialDelay) {
  CreatePrimaryNotification(std::move(topTitleText), std::move(bottomTitleText), StayTime, initialDelay,
                            Color::white(), Color::white());
}

void TrelvoHudManager::CreatePrimaryNotification(std::string topTitleText, std::string bottomTitleText,
                                                 float StayTime, float initialDelay, Color topTextColor,
                                                 Color bottomTextColor) {
  // The panel argument is left unnamed because the routine looks the panel up for itself. The mode
  // is never, as the routine also does its own switching on and off.
  forwardTo<never>(primaryNotificationPanel, [&](PrimaryNotificationPanel&) {
    // Only one sequence may drive the panel. If one with a stay of 2 seconds began at 0 and
    // another at 1, the first, left running, would call Hide at 2, halfway through the second
    // one's stay, and switch the object off at 4.
    if (showPrimaryNotifRoutine.isSet()) stopRoutine(showPrimaryNotifRoutine);
    // The routine takes its parameters by value, so the texts moved in here live on in the
    // coroutine across its waits. Reference parameters would dangle once this call had returned.
    showPrimaryNotifRoutine = startRoutine(ShowPrimaryNotification(
        std::move(topTitleText), std::move(bottomTitleText), StayTime, initialDelay, topTextColor, bottomTextColor));
  });
}

// The panel is looked up at every step, so a panel destroyed mid-way ends the sequence.
Routine TrelvoHudManager::ShowPrimaryNotification(std::string topTitleText, std::string bottomTitleText,
                                                  float StayTime, float initialDelay, Color topTextColor,
                                                  Color bottomTextColor) {
  // Takes down whatever a stopped sequence left on screen, so the old titles do not stay up during
  // the initial delay.
  if (PrimaryNotificationPanel* panel = primaryNotificationPanel.get()) panel->gameObject().setActive(false);
  // Passed even when initialDelay is 0, so the object is not switched off and on again within one
  // uninterrupted step.
  co_await Wait::endOfFrame();
  co_await Wait::seconds(initialDelay);
  PrimaryNotificationPanel* panel = primaryNotificationPanel.get();
  if (!panel) co_return;
  // The object is made active before it is filled and shown, since the first step switched it off.
  panel->gameObject().setActive(true);
  panel->CreatePrimaryNotification(std::move(topTitleText), std::move(bottomTitleText), topTextColor,
                                   bottomTextColor);
  panel->Show();
  // With an initialDelay of 1 and a StayTime of 2, the panel shows at about 1 second, Hide comes
  // at about 3 and the object goes inactive at about 5.
  co_await Wait::seconds(StayTime);
  panel = primaryNotificationPanel.get();
  if (!panel) co_return;
  panel->Hide();
  co_await Wait::seconds(primaryHideSeconds);
  // The pointer from before the wait may be stale by now, hence the fresh lookup before the last
  // use.
  panel = primaryNotificationPanel.get();
  if (panel) panel->gameObject().setActive(false);
}

void TrelvoHudManager::CreateSecondaryNotification(std::string topText, std::string bottomtext,
                                                   float AutoHideDelay) {
  // No tooltip and no icon; the top text is yellow and the bottom one white, as in the other
  // overloads that take no colours.
  CreateSecondaryNotification(std::move(topText), std::move(bottomtext), "", AutoHideDelay, nullptr,
                              Color::yellow(), Color::white());
}

void TrelvoHudManager::CreateSecondaryNotification(std::string topText, std::string bottomtext, std::string tooltip,
                                                   Sprite icon) {
  // This overload has no delay parameter, so it passes 0 as AutoHideDelay.
  CreateSecondaryNotification(std::move(topText), std::move(bottomtext), std::move(tooltip), 0, std::move(icon),
                              Color::yellow(), Color::white());
}

void TrelvoHudManager::CreateSecondaryNotification(std::string topText, std::string bottomtext, std::string tooltip,
                                                   float AutoHideDelay, Sprite icon) {
  CreateSecondaryNotification(std::move(topText), std::move(bottomtext), std::move(tooltip), AutoHideDelay,
                              std::move(icon), Color::yellow(), Color::white());
}

void TrelvoHudManager::CreateSecondaryNotification(std::string topText, std::string bottomtext, std::string toolTip,
                                                   float AutoHidedelay, Sprite icon, Color topTextColor,
                                                   Color bottomTextColor) {
  // The other three overloads all arrive here. The arguments must keep the order of
  // SecondaryNotificationManager::Create, where the delay sits between the tooltip and the icon.
  forwardTo<always>(secondaryNotificationManager, &SecondaryNotificationManager::Create, std::move(topText),
                    std::move(bottomtext), std::move(toolTip), AutoHidedelay, std::move(icon), topTextColor,
                    bottomTextColor);
}

void TrelvoHudManager::HideSecondaryNotification(float delay) {
  forwardTo<ifShown>(secondaryNotificationManager, &SecondaryNotificationManager::Hide, delay);
}

void TrelvoHudManager::CreatePickupNotification(std::string text, float delay, float stayTime) {
  // The nullptr fills the icon's place and so selects the four-argument overload; without it this
  // would call itself.
  CreatePickupNotification(std::move(text), nullptr, delay, stayTime);
}

void TrelvoHudManager::CreatePickupNotification(std::string text, Sprite icon, float delay, float stayTime) {
  forwardTo<always>(pickupNotificationManager, &PickupNotificationManager::Create, std::move(text), std::move(icon),
                    delay, stayTime);
}

}  // namespace esc

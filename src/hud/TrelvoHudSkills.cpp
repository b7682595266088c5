/*
 * Forwards skill bar calls to the skill panel and adds the arithmetic for raising a skill by an
 * amount. That path reads the current value from the panel, truncates it, adds the amount and
 * shows the result as a new value. Creating or updating a bar switches the panel's object on only
 * when the caller's flag asks for it.
 */
#include "hud/PanelForwarding.h"
#include "hud/SkillPanelManager.h"
#include "hud/SkillProgressProperties.h"
#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace esc {

namespace {

using enum Activation;

// Truncated toward zero, held within the integers instead of wrapping.
int addTruncated(float value, int add) {
  // The limits are doubles because a float cannot hold 2147483647 exactly, while a double holds
  // every int of this size.
  constexpr double low = std::numeric_limits<int>::min();
  constexpr double high = std::numeric_limits<int>::max();
  // The value is truncated before the addition: 12.9 with -13 gives 12 - 13 = -1, where truncating
  // the sum would give 0. NaN counts as 0.
  const double sum = std::trunc(std::isnan(value) ? 0.0 : static_cast<double>(value)) + add;
  // Clamping must come before the cast, since converting an out-of-range double to int is
  // undefined. A value of 3e9 plus 1 ends as 2147483647.
  return static_cast<int>(std::clamp(sum, low, high));
}

}  // namespace

void TrelvoHudManager::declareSkillOperations(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
  d.op("CreateSkillBar", &H::CreateSkillBar, hudDefault::showAfterCreating)
      .op("AddValueSkillProgress", &H::AddValueSkillProgress)
      .op("ShowSkillProgress", &H::ShowSkillProgress, hudDefault::replayLastChange)
      .op("UpdateSkillProgressData", &H::UpdateSkillProgressData, hudDefault::showAfterUpdating)
      .op("GetSkillProgressValue", &H::GetSkillProgressValue)
      .op("RemoveSkillProgress", &H::RemoveSkillProgress)
      .op("RemoveAllSkillProgress", &H::RemoveAllSkillProgress);
}

void TrelvoHudManager::CreateSkillBar(std::shared_ptr<SkillProgressProperties> newSkillData, bool ShowAfterCreating) {
  forwardTo<never>(skillPanelManager, [&](SkillPanelManager& panel) {
    if (ShowAfterCreating) panel.gameObject().setActive(true);
    panel.CreateSkillNotification(std::move(newSkillData), ShowAfterCreating);
  });
}

void TrelvoHudManager::AddValueSkillProgress(std::string title, int add) {
  // The title is copied, not moved, because it is used twice and arguments are evaluated in no
  // fixed order. A move could empty it before the lookup.
  ShowSkillProgress(title, addTruncated(GetSkillProgressValue(title), add));
}

void TrelvoHudManager::ShowSkillProgress(std::string title, int newVal) {
  forwardTo<ifHidden>(skillPanelManager, &SkillPanelManager::ShowSkillNotification, std::move(title), newVal);
}

// With its flag set the update is shown, so the panel comes up as it does for a display.
void TrelvoHudManager::UpdateSkillProgressData(std::shared_ptr<SkillProgressProperties> newData,
                                               bool ShowAfterUpdating) {
  forwardTo<never>(skillPanelManager, [&](SkillPanelManager& panel) {
    if (ShowAfterUpdating) panel.gameObject().setActive(true);
    panel.UpdateSkillProgressData(std::move(newData), ShowAfterUpdating);
  });
}

float TrelvoHudManager::GetSkillProgressValue(std::string title) {
  return forwardTo<never>(skillPanelManager, &SkillPanelManager::GetValue, std::move(title));
}

void TrelvoHudManager::RemoveSkillProgress(std::string Title) {
  forwardTo<never>(skillPanelManager, &SkillPanelManager::RemoveSkillProgress, std::move(Title));
}

void TrelvoHudManager::RemoveAllSkillProgress() {
  forwardTo<never>(skillPanelManager, &SkillPanelManager::RemoveAllSkillProgress);
}

}  // namespace esc

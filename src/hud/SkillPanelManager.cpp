/*
 * Keeps skill progress records by title and shows one of them at a time in a panel with a gliding
 * bar. Creating and updating change the map and can pass on to ShowSkillNotification, which fills
 * the labels and restarts two routines: Showing times the panel's appearance and switches it off,
 * and SetValue moves the bar from the record's prevVal to its progressValue. Both handles are
 * kept, so a new notification takes over from the one on screen.
 */
#include "hud/SkillPanelManager.h"

#include "hud/AnimationController.h"
#include "hud/SkillProgressProperties.h"
#include "hud/TrelvoHudManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace esc {

namespace {

// The bar rests at its old value this long, so the player sees where the glide starts.
constexpr double glideDelaySeconds = 0.5;
constexpr double showSeconds = 3;
constexpr double hideAnimationSeconds = 1;

}  // namespace

void SkillPanelManager::declare(Declaration<SkillPanelManager>& d) {
  using S = SkillPanelManager;
  d.field("titleText", &S::titleText)
      .field("descText", &S::descText)
      .field("ProgressBar", &S::ProgressBar)
      .field("Icon", &S::Icon)
      .field("DefaultIcon", &S::DefaultIcon)
      .field("AnimCont", &S::AnimCont)
      .field("SkillProgressDatas", &S::SkillProgressDatas)
      .op("CreateSkillNotification", &S::CreateSkillNotification)
      .op("ShowSkillNotification", &S::ShowSkillNotification, -1)
      .op("UpdateSkillProgressData", &S::UpdateSkillProgressData, true)
      .op("RemoveSkillProgress", &S::RemoveSkillProgress)
      .op("RemoveAllSkillProgress", &S::RemoveAllSkillProgress)
      .op("GetValue", &S::GetValue);
}

void SkillPanelManager::awake() { AnimCont = gameObject().getComponent<AnimationController>(); }

void SkillPanelManager::CreateSkillNotification(std::shared_ptr<SkillProgressProperties> newSkillData,
                                                bool ShowAfterUpdating) {
  if (!newSkillData) return;
  // An existing title is refused, not overwritten; replacing a record is the job of
  // UpdateSkillProgressData.
  if (SkillProgressDatas.contains(newSkillData->Title)) {
    log().error("Already exists such skill data");
    return;
  }
  // Copied before the record is moved into the map, because newSkillData is null afterwards and
  // the title is still needed.
  const std::string title = newSkillData->Title;
  SkillProgressDatas.emplace(title, std::move(newSkillData));
  if (ShowAfterUpdating) ShowSkillNotification(title, -1);
}

void SkillPanelManager::ShowSkillNotification(std::string Title, int newProgressVal) {
  auto found = SkillProgressDatas.find(Title);
  if (found == SkillProgressDatas.end()) {
    log().error("No such skill progress exist! Please create a skill progress first");
    return;
  }
  // Holding a share of the record keeps it alive for the glide even if its title is removed from
  // the map meanwhile.
  const std::shared_ptr<SkillProgressProperties> record = found->second;
  // A negative value, such as the -1 passed by the other methods here, shows the record with its
  // progress as it stands.
  if (newProgressVal >= 0) record->ChangeProgressValue(newProgressVal);

  // A hidden panel runs no routines; its labels are still brought up to date.
  const bool shown = gameObject().activeInHierarchy();
  // Stopping the old sequence restarts the 3 seconds and keeps its pending deactivation from
  // closing the panel on the new notification.
  if (showingRoutine.isSet()) stopRoutine(showingRoutine);
  if (shown) showingRoutine = startRoutine(Showing());

  if (TextLabel* title = titleText.get()) title->setText(record->Title);
  // The maximum first: the bar keeps its value within the maximum it has at the time.
  if (Slider* bar = ProgressBar.get()) {
    bar->setMaxValue(record->maxValue);
    bar->setValue(record->prevVal);
  }
  // A progress of 120 with a maximum of 100 becomes 100, and -5 becomes 0. The inner max keeps the
  // upper bound from falling below 0, since std::clamp needs its bounds in order.
  record->progressValue = std::clamp(record->progressValue, 0.0f, std::max(record->maxValue, 0.0f));

  if (setValueRoutine.isSet()) stopRoutine(setValueRoutine);
  // Started after the clamp, because the routine reads its target from progressValue once, at its
  // start.
  if (shown) setValueRoutine = startRoutine(SetValue(record));

  if (TextLabel* description = descText.get()) {
    // Without a description of its own, the record gets a line built from its progress and
    // maximum.
    description->setText(record->Description.empty()
                             ? "+" + formatFloat(record->progressValue) + "/" + formatFloat(record->maxValue)
                             : record->Description);
  }
  if (Image* icon = Icon.get()) {
    icon->sprite = TrelvoHudManager::CheckIfMissingOrNull(record->IconImage) ? DefaultIcon : record->IconImage;
  }
}

void SkillPanelManager::UpdateSkillProgressData(std::shared_ptr<SkillProgressProperties> newData,
                                                bool ShowAfterUpdating) {
  if (!newData) return;
  auto found = SkillProgressDatas.find(newData->Title);
  if (found == SkillProgressDatas.end()) {
    log().error("There is no such skill!");
    return;
  }
  const std::string title = newData->Title;
  // The whole record is replaced, prevVal included. A glide already running keeps its old target
  // until the next ShowSkillNotification stops it.
  found->second = std::move(newData);
  if (ShowAfterUpdating) ShowSkillNotification(title, -1);
}

void SkillPanelManager::RemoveSkillProgress(std::string Title) { SkillProgressDatas.erase(Title); }

// Only the records go; a notification already on screen runs to its end.
void SkillPanelManager::RemoveAllSkillProgress() { SkillProgressDatas.clear(); }

float SkillPanelManager::GetValue(std::string title) const {
  auto found = SkillProgressDatas.find(title);
  // An unknown title gives 0, which callers cannot tell from a skill with no progress.
  return found == SkillProgressDatas.end() ? 0.0f : found->second->progressValue;
}

// Each frame closes the gap by ValueSetSpeed × the frame time, so the bar eases out; near the
// target the step may no longer change the float, and the glide then idles until stopped.
Routine SkillPanelManager::SetValue(std::shared_ptr<SkillProgressProperties> record) {
  float v = record->prevVal;
  const float t = record->progressValue;
  co_await Wait::seconds(glideDelaySeconds);
  // With a gap of 10, a speed of 5 and a frame of 0.02 seconds the step is 1; the next gap of 9
  // gives 0.9. The absolute value lets both loops below share it, one adding and one subtracting.
  auto step = [&] { return std::abs(time().deltaTime() * ((v - t) * static_cast<float>(ValueSetSpeed))); };
  // The direction is fixed before the loop, which ends once v reaches or passes the target; equal
  // values need no glide.
  if (v < t) {
    while (v < t) {
      co_await Wait::endOfFrame();
      v += step();
      if (Slider* bar = ProgressBar.get()) bar->setValue(v);
    }
  } else if (v > t) {
    while (v > t) {
      co_await Wait::endOfFrame();
      v -= step();
      if (Slider* bar = ProgressBar.get()) bar->setValue(v);
    }
  }
}

Routine SkillPanelManager::Showing() {
  play("Show");
  co_await Wait::seconds(showSeconds);
  play("Hide");
  co_await Wait::seconds(hideAnimationSeconds);
  // Nothing in this class activates the panel again, so a caller must do that before the next
  // notification if it is to animate.
  gameObject().setActive(false);
}

void SkillPanelManager::play(const char* state) {
  if (AnimationController* controller = AnimCont.get()) controller->Play(state);
}

}  // namespace esc

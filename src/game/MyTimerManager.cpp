/*
 * Counts play time up frame by frame and, at the end of a game, compares it in whole minutes with
 * the saved best. start sets the timer running; update adds the frame's time and calls UpdateTimer
 * when the displayed minute and second or the label object has changed. Both that check and the
 * text go through shownOf, so they cannot disagree about what is on screen.
 */
#include "game/MyTimerManager.h"

#include "savedkeys/SavedKeys.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/TextLabel.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace esc {

namespace {

// A whole number held in a float, with at least two digits ("{0:00}"); any size, no overflow.
std::string twoDigits(float whole) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(std::fabs(whole)));
  std::string text = digits;
  // Pads before the sign goes on, so 7 gives "07", -7 gives "-07" and 123 stays as it is.
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return (whole < 0 ? "-" : "") + text;
}

// Truncates toward zero like the game's integer conversion, saturating where a float lies
// beyond the 32-bit range (and 0 for NaN) instead of being undefined.
int truncateToInt(float seconds) {
  if (std::isnan(seconds)) return 0;
  // 2147483648 is exactly representable as a float while INT_MAX is not, so the limit is tested
  // with this value to keep the cast below in range.
  if (seconds >= 2147483648.0f) return INT_MAX;
  if (seconds <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(seconds);
}

}  // namespace

void MyTimerManager::declare(Declaration<MyTimerManager>& d) {
  d.field("timeLeft", &MyTimerManager::timeLeft)
      .field("timerOn", &MyTimerManager::timerOn)
      .field("timerText", &MyTimerManager::timerText)
      .field("isFastTime", &MyTimerManager::isFastTime)
      .field("bestTimeScore", &MyTimerManager::bestTimeScore)
      .field("bestTimeText", &MyTimerManager::bestTimeText)
      .op("UpdateTimer", &MyTimerManager::UpdateTimer)
      .op("SetFastTime", &MyTimerManager::SetFastTime)
      .op("StopTimer", &MyTimerManager::StopTimer)
      .op("GameFinished", &MyTimerManager::GameFinished);
}

void MyTimerManager::start() { timerOn = true; }

void MyTimerManager::update() {
  if (!timerOn) return;
  if (timeLeft < 0) return;
  float d = time().deltaTime();
  if (isFastTime) d *= 0.5f;
  timeLeft += d;
  // shown_ starts at -1 and -1, which no time from 0 up can produce, so the first running frame
  // writes the label.
  if (shownOf(timeLeft) == shown_ && timerText.get() == shownOn_) return;
  UpdateTimer(timeLeft);
}

MyTimerManager::Shown MyTimerManager::shownOf(float currentTime) {
  // With the added second, 59.5 becomes 60.5 and shows as 1 minute 0 seconds.
  const float u = currentTime + 1;
  return {std::floor(u / 60), std::floor(std::fmod(u, 60.0f))};
}

std::string MyTimerManager::timerLabel(float currentTime) {
  const Shown shown = shownOf(currentTime);
  return twoDigits(shown.minutes) + " : " + twoDigits(shown.seconds);
}

void MyTimerManager::UpdateTimer(float currentTime) {
  TextLabel* label = timerText.get();
  shownOn_ = label;
  shown_ = shownOf(currentTime);
  if (label) label->setText(timerLabel(currentTime));
}

void MyTimerManager::SetFastTime(bool value) { isFastTime = value; }

void MyTimerManager::StopTimer(bool value) { timerOn = value; }

void MyTimerManager::GameFinished() {
  timerOn = true;
  const int best = load(engine(), Keys::bestTimeScore);
  bestTimeScore = best;
  // Part minutes are dropped: 125.9 seconds count as 2 minutes, and anything under 60 as 0. An
  // equal time does not replace the saved one.
  const int minutes = truncateToInt(timeLeft) / 60;
  if (minutes < best) {
    if (TextLabel* label = bestTimeText.get()) label->setText("Your Best Time: " + std::to_string(minutes) + " Minutes");
    save(engine(), Keys::bestTimeScore, minutes);
  } else {
    if (TextLabel* label = bestTimeText.get()) label->setText("Your Best Time: " + std::to_string(best) + " Minutes");
  }
}

}  // namespace esc

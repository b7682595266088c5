#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace esc {

template <class T>
class Declaration;
class TextLabel;

// The stage timer: counts the level's elapsed time up on a label, one second ahead, and keeps
// the best time in whole minutes.
class MyTimerManager : public Component {
public:
  static constexpr std::string_view typeName = "MyTimerManager";
  static void declare(Declaration<MyTimerManager>& d);

  void UpdateTimer(float currentTime);
  void SetFastTime(bool value);
  void StopTimer(bool value);
  void GameFinished();

  void start() override;
  void update() override;

  // "{0:00} : {1:00}" of the minutes and seconds of `currentTime` + 1.
  static std::string timerLabel(float currentTime);

  float timeLeft = 0;  // elapsed seconds, despite the name
  bool timerOn = false;
  Ref<TextLabel> timerText;
  bool isFastTime = false;
  int bestTimeScore = 999;
  Ref<TextLabel> bestTimeText;

private:
  // The whole minutes and seconds a label shows.
  struct Shown {
    float minutes = -1;
    float seconds = -1;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  static Shown shownOf(float currentTime);

  // What the label was last given, so that a frame writes it only when that changes.
  Shown shown_;
  const TextLabel* shownOn_ = nullptr;
};

}  // namespace esc

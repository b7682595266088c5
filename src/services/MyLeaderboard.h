#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Submits the highest stage and the best time to the online leaderboards when it starts and on
// request, and opens the leaderboards screen. No result of the client is observed.
class MyLeaderboard : public Component {
public:
  static constexpr std::string_view typeName = "MyLeaderboard";
  static void declare(Declaration<MyLeaderboard>& d);

  void ShowLeaderboard();

  void start() override;

  // Loaded from the save store just before each submission.
  int bestScore = 0;
  int bestTime = 0;

private:
  void GameServicesInit();
  void SubmitScore();
  Routine SubmitScoreRoutine(float delay);
  Routine ShowLeaderboardRoutine(float delay);
};

}  // namespace esc

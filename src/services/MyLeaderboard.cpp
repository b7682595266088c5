#include "services/MyLeaderboard.h"

#include "savedkeys/SavedKeys.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/services/GameServicesClient.h"
#include "services/LeaderboardNames.h"

#include <cstdint>

namespace esc {

namespace {

constexpr float submitDelaySeconds = 0.1f;
constexpr float showDelaySeconds = 0.2f;

}  // namespace

void MyLeaderboard::declare(Declaration<MyLeaderboard>& d) {
  d.field("bestScore", &MyLeaderboard::bestScore)
      .field("bestTime", &MyLeaderboard::bestTime)
      .op("ShowLeaderboard", &MyLeaderboard::ShowLeaderboard);
}

void MyLeaderboard::start() { GameServicesInit(); }

// The scores go out 0.1 s after the press and the screen is asked for 0.2 s after it.
void MyLeaderboard::ShowLeaderboard() {
  SubmitScore();
  startRoutine(ShowLeaderboardRoutine(showDelaySeconds));
}

// The scores go out without waiting for the sign-in: the client keeps them until it is done.
void MyLeaderboard::GameServicesInit() {
  GameServicesClient& client = engine().service<GameServicesClient>();
  if (!client.isSignedIn()) client.signIn();
  SubmitScore();
}

void MyLeaderboard::SubmitScore() {
  bestScore = load(engine(), Keys::maxStage);
  bestTime = load(engine(), Keys::bestTimeScore);
  startRoutine(SubmitScoreRoutine(submitDelaySeconds));
}

Routine MyLeaderboard::SubmitScoreRoutine(float delay) {
  co_await Wait::realSeconds(delay);
  GameServicesClient& client = engine().service<GameServicesClient>();
  client.submitScore(std::int64_t{bestScore}, boardName(LeaderboardNames::LastStage));
  client.submitScore(std::int64_t{bestTime}, boardName(LeaderboardNames::BestTime));
}

Routine MyLeaderboard::ShowLeaderboardRoutine(float delay) {
  co_await Wait::realSeconds(delay);
  engine().service<GameServicesClient>().showLeaderboards();
}

}  // namespace esc

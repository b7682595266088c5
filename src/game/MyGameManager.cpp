/*
 * Handles the level's buttons and scene events, passing the work on to the components it
 * references. A continue checks the saved lives, spends one, points the player's teleporter at the
 * last checkpoint, fires a delayed event and restarts the timer. Stages are reported through
 * SetCurrentStage, which also keeps the highest one in the save store. References are resolved at
 * each use, and a missing one skips its own step or, for the player and the life manager, the
 * whole operation.
 */
#include "game/MyGameManager.h"

#include "game/MyLifeManager.h"
#include "game/MyCoinsManager.h"
#include "game/MyTimerManager.h"
#include "savedkeys/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/kit/DelayedEvents.h"
#include "platform/kit/FirstPersonCamera.h"
#include "platform/kit/Teleporter.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/web/UrlOpener.h"

namespace esc {

namespace {
// The delayed event of the manager's object that a continue fires; what it does is scene data.
constexpr int continueEvent = 5;
}  // namespace

void MyGameManager::declare(Declaration<MyGameManager>& d) {
  d.field("myLifeManager", &MyGameManager::myLifeManager)
      .field("myCoinsManager", &MyGameManager::myCoinsManager)
      .field("mainSfxAudioSource", &MyGameManager::mainSfxAudioSource)
      .field("failedSFX", &MyGameManager::failedSFX)
      .field("lastCheckPoint", &MyGameManager::lastCheckPoint)
      .field("RetryMenu", &MyGameManager::RetryMenu)
      .field("myTimerManager", &MyGameManager::myTimerManager)
      .field("mainPlayer", &MyGameManager::mainPlayer)
      .field("sensitivtyValue", &MyGameManager::sensitivtyValue)
      .field("fpsCamera", &MyGameManager::fpsCamera)
      .field("sensitivitySlider", &MyGameManager::sensitivitySlider)
      .field("currentStage", &MyGameManager::currentStage)
      .field("maxSatage", &MyGameManager::maxSatage)
      .field("currentStageText", &MyGameManager::currentStageText)
      .field("bestTimeText", &MyGameManager::bestTimeText)
      .field("urlToMoreGames", &MyGameManager::urlToMoreGames)
      .op("UpdateSensitivty", &MyGameManager::UpdateSensitivty)
      .op("ContinueBtn", &MyGameManager::ContinueBtn)
      .op("ContinueGame", &MyGameManager::ContinueGame)
      .op("SetCurrentStage", &MyGameManager::SetCurrentStage)
      .op("SetLastCheckPoint", &MyGameManager::SetLastCheckPoint)
      .op("CannonShootPlayer", &MyGameManager::CannonShootPlayer)
      .op("RestartGame", &MyGameManager::RestartGame)
      .op("GoHome", &MyGameManager::GoHome)
      .op("GoToMoreGames", &MyGameManager::GoToMoreGames)
      .op("UnpauseGame", &MyGameManager::UnpauseGame)
      .op("ChangeTimeScale", &MyGameManager::ChangeTimeScale)
      .op("GameWon", &MyGameManager::GameWon);
}

void MyGameManager::start() {
  // A scene loaded while the game was paused would otherwise start with the old time scale.
  engine().time().setTimeScale(1);
  sensitivtyValue = load(engine(), Keys::sensitivitySlider);
  // The slider's value is scaled by 6 into a rotation speed, here and in UpdateSensitivty: a saved
  // 0.5 gives 3.
  if (FirstPersonCamera* camera = fpsCamera.get()) camera->rotationSpeed = sensitivtyValue * 6;
}

// Changes only the camera; MySettingsManager::ChangeSensitivitySlider is what saves the slider's
// value for the next start.
void MyGameManager::UpdateSensitivty() {
  FirstPersonCamera* camera = fpsCamera.get();
  Slider* slider = sensitivitySlider.get();
  if (camera && slider) camera->rotationSpeed = slider->value() * 6;
}

void MyGameManager::ContinueBtn() {
  MyLifeManager* lives = myLifeManager.get();
  if (!lives) return;
  // Reads the save store, so lives added elsewhere count. With none left, the failure sound plays
  // and neither the stock nor the player is touched.
  if (lives->RemainingLifes() < 1) {
    log().info("NoMoreLifes");
    if (AudioSource* source = mainSfxAudioSource.get(); source && failedSFX) source->PlayOneShot(failedSFX);
    return;
  }
  lives->AddLifes(-1);
  ContinueGame();
}

// Costs nothing by itself; ContinueBtn takes the life before calling it, so an event bound
// straight to this operation continues for free.
void MyGameManager::ContinueGame() {
  GameObject* player = mainPlayer.get();
  if (!player) return;
  if (auto* collider = player->getComponent<CapsuleCollider>()) collider->setEnabled(true);
  // Set before the event runs, so that whatever the scene attached to it finds the checkpoint
  // already in place. Without a checkpoint the target becomes null.
  if (auto* teleporter = player->getComponent<Teleporter>()) teleporter->setTarget(lastCheckPoint.get());
  if (auto* events = gameObject().getComponent<DelayedEvents>()) events->RunEvent(continueEvent);
  if (MyTimerManager* timer = myTimerManager.get()) timer->timerOn = true;
}

// The stored maximum only ever rises here. With 4 stored, stage 2 sets the current stage to 2,
// leaves the maximum at 4 and saves nothing; stage 5 sets both to 5 and saves it.
void MyGameManager::SetCurrentStage(int stage) {
  const int stored = load(engine(), Keys::maxStage);
  maxSatage = stored;
  if (stored < stage) {
    maxSatage = stage;
    save(engine(), Keys::maxStage, stage);
  }
  currentStage = stage;
  if (TextLabel* label = currentStageText.get()) label->setText(std::to_string(stage));
}

void MyGameManager::SetLastCheckPoint(Transform* checkPoint) { lastCheckPoint = checkPoint; }

// Uses the same teleporter target as ContinueGame, so the later of the two calls decides where the
// player goes. The last checkpoint itself is not changed.
void MyGameManager::CannonShootPlayer(Transform* Desitination) {
  GameObject* player = mainPlayer.get();
  if (!player) return;
  if (auto* teleporter = player->getComponent<Teleporter>()) teleporter->setTarget(Desitination);
}

void MyGameManager::RestartGame() { engine().loadScene(engine().activeScene().buildIndex()); }

void MyGameManager::GoHome() { engine().loadScene("MainMenu"); }

void MyGameManager::GoToMoreGames() { engine().service<UrlOpener>().open(urlToMoreGames, UrlSource::Scene); }

// Despite the name, the argument is the time scale itself: 1 gives normal speed and 0 a
// standstill.
void MyGameManager::UnpauseGame(int index) { engine().time().setTimeScale(static_cast<float>(index)); }

void MyGameManager::ChangeTimeScale(float newTime) { engine().time().setTimeScale(newTime); }

void MyGameManager::GameWon() {}

}  // namespace esc

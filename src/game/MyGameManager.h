#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace esc {

template <class T>
class Declaration;
class AudioSource;
class FirstPersonCamera;
class GameObject;
class MyCoinsManager;
class MyLifeManager;
class MyTimerManager;
class Slider;
class TextLabel;
class Transform;

// The level's session manager: stage and highest stage, the last checkpoint, continuing after
// a failure by spending a life, restarting, going home, and the time scale. Every operation is
// bound to a button or a scene event.
class MyGameManager : public Component {
public:
  static constexpr std::string_view typeName = "MyGameManager";
  static void declare(Declaration<MyGameManager>& d);

  void UpdateSensitivty();
  void ContinueBtn();
  void ContinueGame();
  void SetCurrentStage(int stage);
  void SetLastCheckPoint(Transform* checkPoint);
  void CannonShootPlayer(Transform* Desitination);
  void RestartGame();
  void GoHome();
  void GoToMoreGames();
  void UnpauseGame(int index);
  void ChangeTimeScale(float newTime);
  void GameWon();

  void start() override;

  Ref<MyLifeManager> myLifeManager;
  Ref<MyCoinsManager> myCoinsManager;
  Ref<AudioSource> mainSfxAudioSource;
  AudioClip failedSFX;
  Ref<Transform> lastCheckPoint;
  Ref<GameObject> RetryMenu;
  Ref<MyTimerManager> myTimerManager;
  Ref<GameObject> mainPlayer;
  float sensitivtyValue = 0;
  Ref<FirstPersonCamera> fpsCamera;
  Ref<Slider> sensitivitySlider;
  int currentStage = 1;
  int maxSatage = 1;
  Ref<TextLabel> currentStageText;
  Ref<TextLabel> bestTimeText;
  std::string urlToMoreGames;
};

}  // namespace esc

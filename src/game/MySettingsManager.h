#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace esc {

template <class T>
class Declaration;
class AudioSource;
class GameObject;
class PostEffect;
class Slider;
class TextLabel;

// The settings screen: restores every saved setting when its scene starts, and applies and
// saves each change the moment the player makes it. Every operation is bound to a slider or a
// button.
class MySettingsManager : public Component {
public:
  static constexpr std::string_view typeName = "MySettingsManager";
  static void declare(Declaration<MySettingsManager>& d);

  void ChangeSensitivitySlider();
  void ChangeMusicSlider();
  void ChangeSoundSlider();
  void ChangeFootStepsSlider();
  void ChangeMusicclip();
  void SetGameFps(int fps);
  // Any index but 0 switches bloom on.
  void SetBloomMod(int index);

  void start() override;

  std::vector<AudioClip> musics;
  std::vector<std::string> musicsTitles;
  Ref<TextLabel> songTmpro;
  int musicClipIndex = 0;
  Ref<AudioSource> musicAudioSource;
  Ref<AudioSource> musicLoopsAudioSource;
  Ref<AudioSource> soundAudioSource;
  Ref<AudioSource> footstepsAudioSource;
  Ref<Slider> musicSlider;
  Ref<Slider> soundSlider;
  Ref<Slider> footStepsSlider;
  Ref<Slider> sensitivitySlider;
  // The values loaded when the screen started; the slider operations leave them alone.
  float sensitivitydSliderValue = 0.3f;
  float musicSliderValue = 0.5f;
  float soundSliderValue = 0.5f;
  float footStepsSliderValue = 0.4f;
  std::vector<Ref<GameObject>> fpsButtons;
  std::vector<Ref<GameObject>> bloomButtons;
  std::vector<Ref<PostEffect>> postEffects;

private:
  bool hasTrack(int index) const;
  void playCurrentTrack();
  void showCurrentTitle();
  // Indicators 0 and 2 stand for the first choice, 1 and 3 for the other.
  void showChoice(const std::vector<Ref<GameObject>>& indicators, std::string_view name, bool firstChoice);
  void applyBloom(bool on);
  void reportNoTracks();
};

}  // namespace esc

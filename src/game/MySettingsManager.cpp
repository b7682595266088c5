/*
 * Restores the saved settings when the scene starts and applies and saves each change the player
 * makes. Start loads every value from the store, moves the sliders without notifying their
 * listeners, and sets volumes, music, indicators and bloom itself. Afterwards the slider and
 * button operations each handle one setting. The music index is shared by playback and title
 * display, so it has to be a valid track before either helper runs.
 */
#include "game/MySettingsManager.h"

#include "savedkeys/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/kit/PostEffect.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <iterator>

namespace esc {

namespace {

// Two pairs: the even entries belong to the first choice and the odd ones to the second.
constexpr std::size_t indicatorCount = 4;

// An unset or vanished source is skipped, so a scene may leave some of them out.
void setVolume(const Ref<AudioSource>& source, float volume) {
  if (AudioSource* s = source.get()) s->volume = volume;
}

// Directly: a slider wired to save on change must not save what is only being restored.
void restoreSlider(const Ref<Slider>& slider, float value) {
  if (Slider* s = slider.get()) s->setValueWithoutNotify(value);
}

}  // namespace

void MySettingsManager::declare(Declaration<MySettingsManager>& d) {
  d.field("musics", &MySettingsManager::musics)
      .field("musicsTitles", &MySettingsManager::musicsTitles)
      .field("songTmpro", &MySettingsManager::songTmpro)
      .field("musicClipIndex", &MySettingsManager::musicClipIndex)
      .field("musicAudioSource", &MySettingsManager::musicAudioSource)
      .field("musicLoopsAudioSource", &MySettingsManager::musicLoopsAudioSource)
      .field("soundAudioSource", &MySettingsManager::soundAudioSource)
      .field("footstepsAudioSource", &MySettingsManager::footstepsAudioSource)
      .field("musicSlider", &MySettingsManager::musicSlider)
      .field("soundSlider", &MySettingsManager::soundSlider)
      .field("footStepsSlider", &MySettingsManager::footStepsSlider)
      .field("sensitivitySlider", &MySettingsManager::sensitivitySlider)
      .field("sensitivitydSliderValue", &MySettingsManager::sensitivitydSliderValue)
      .field("musicSliderValue", &MySettingsManager::musicSliderValue)
      .field("soundSliderValue", &MySettingsManager::soundSliderValue)
      .field("footStepsSliderValue", &MySettingsManager::footStepsSliderValue)
      .field("fpsButtons", &MySettingsManager::fpsButtons)
      .field("bloomButtons", &MySettingsManager::bloomButtons)
      .field("postEffects", &MySettingsManager::postEffects)
      .op("ChangeSensitivitySlider", &MySettingsManager::ChangeSensitivitySlider)
      .op("ChangeMusicSlider", &MySettingsManager::ChangeMusicSlider)
      .op("ChangeSoundSlider", &MySettingsManager::ChangeSoundSlider)
      .op("ChangeFootStepsSlider", &MySettingsManager::ChangeFootStepsSlider)
      .op("ChangeMusicclip", &MySettingsManager::ChangeMusicclip)
      .op("SetGameFps", &MySettingsManager::SetGameFps)
      .op("SetBloomMod", &MySettingsManager::SetBloomMod);
}

void MySettingsManager::start() {
  musicClipIndex = load(engine(), Keys::musicClipIndex);
  // Having no tracks skips only the music; the sliders, volumes and buttons below are still
  // restored.
  if (musics.empty()) {
    reportNoTracks();
  } else {
    // A saved index past the list (the list got shorter since it was saved) starts over at the
    // first track. The store keeps the old index until the player picks a track.
    if (!hasTrack(musicClipIndex)) musicClipIndex = 0;
    AudioSource* music = musicAudioSource.get();
    if (music) {
      // The old clip is stopped before it is swapped, and the new one is started once the title is
      // set.
      music->Stop();
      music->setClip(musics[static_cast<std::size_t>(musicClipIndex)]);
    }
    showCurrentTitle();
    if (music) music->Play();
  }

  // MyGameManager reads the same key for the camera, so only the slider is restored here.
  sensitivitydSliderValue = load(engine(), Keys::sensitivitySlider);
  restoreSlider(sensitivitySlider, sensitivitydSliderValue);

  musicSliderValue = load(engine(), Keys::musicSliderValue);
  restoreSlider(musicSlider, musicSliderValue);
  // Because the slider was moved without notifying, no change handler sets the volumes, and they
  // have to be set here. Music and its loops share one value.
  setVolume(musicAudioSource, musicSliderValue);
  setVolume(musicLoopsAudioSource, musicSliderValue);

  soundSliderValue = load(engine(), Keys::soundSliderValue);
  restoreSlider(soundSlider, soundSliderValue);
  setVolume(soundAudioSource, soundSliderValue);

  footStepsSliderValue = load(engine(), Keys::footStepsSliderValue);
  restoreSlider(footStepsSlider, footStepsSliderValue);
  setVolume(footstepsAudioSource, footStepsSliderValue);

  // Any saved rate other than 60 shows as the second choice.
  showChoice(fpsButtons, "fpsButtons", load(engine(), Keys::gameFps) == 60);
  const bool bloom = load(engine(), Keys::bloomMod) == 1;
  showChoice(bloomButtons, "bloomButtons", bloom);
  applyBloom(bloom);
}

// Only saves; turning the camera speed is left to MyGameManager::UpdateSensitivty.
void MySettingsManager::ChangeSensitivitySlider() {
  if (Slider* slider = sensitivitySlider.get()) save(engine(), Keys::sensitivitySlider, slider->value());
}

void MySettingsManager::ChangeMusicSlider() {
  Slider* slider = musicSlider.get();
  if (!slider) return;
  const float value = slider->value();
  // Saved whether or not the audio sources are there, since the setting belongs to the player and
  // not to this scene.
  save(engine(), Keys::musicSliderValue, value);
  setVolume(musicAudioSource, value);
  setVolume(musicLoopsAudioSource, value);
}

void MySettingsManager::ChangeSoundSlider() {
  Slider* slider = soundSlider.get();
  if (!slider) return;
  save(engine(), Keys::soundSliderValue, slider->value());
  setVolume(soundAudioSource, slider->value());
}

void MySettingsManager::ChangeFootStepsSlider() {
  if (Slider* slider = footStepsSlider.get()) {
    save(engine(), Keys::footStepsSliderValue, slider->value());
    setVolume(footstepsAudioSource, slider->value());
  }
  log().info("FootStepsVale :" + formatFloat(footStepsSliderValue));
}

// Steps through the tracks in a circle: with three tracks the index goes 0, 1, 2 and back to 0.
// Without an audio source the index still moves, is saved and has its title shown.
void MySettingsManager::ChangeMusicclip() {
  if (musics.empty()) {
    reportNoTracks();
    return;
  }
  // An index outside the list (set by hand, or restored past a shorter list) also starts over,
  // and checking before adding keeps the step clear of overflow.
  musicClipIndex = musicClipIndex >= 0 && musicClipIndex < std::ssize(musics) - 1 ? musicClipIndex + 1 : 0;
  playCurrentTrack();
  save(engine(), Keys::musicClipIndex, musicClipIndex);
  showCurrentTitle();
}

// Takes effect at once and is saved unchecked; with zero or less the desktop loop runs without a
// cap. The fps indicators are set only in start, so the buttons must switch their own look.
void MySettingsManager::SetGameFps(int fps) {
  engine().time().setTargetFrameRate(fps);
  save(engine(), Keys::gameFps, fps);
}

void MySettingsManager::SetBloomMod(int index) {
  // Any nonzero index counts as on and is saved as 1, because start compares the saved value with
  // exactly 1. An index of 2 would otherwise read back as off.
  const bool on = index != 0;
  applyBloom(on);
  save(engine(), Keys::bloomMod, on ? 1 : 0);
}

// The signed size keeps a negative index from being converted to a huge unsigned one in the
// comparison.
bool MySettingsManager::hasTrack(int index) const { return index >= 0 && index < std::ssize(musics); }

// The index must already be a valid track, since the lookup is not checked here; ChangeMusicclip
// makes sure of that before calling.
void MySettingsManager::playCurrentTrack() {
  AudioSource* music = musicAudioSource.get();
  if (!music) return;
  music->Stop();
  music->setClip(musics[static_cast<std::size_t>(musicClipIndex)]);
  music->Play();
}

void MySettingsManager::showCurrentTitle() {
  TextLabel* label = songTmpro.get();
  if (!label) return;
  // The titles are a separate list matched by position and may be shorter than the tracks. Only
  // the upper end is tested, so callers must pass in a state where the index is not negative.
  if (musicClipIndex < std::ssize(musicsTitles)) {
    label->setText(musicsTitles[static_cast<std::size_t>(musicClipIndex)]);
    return;
  }
  // Better a blank title than the previous track's name over this one.
  log().info("MySettingsManager on \"" + gameObject().path() + "\" has no title for music track " +
             std::to_string(musicClipIndex));
  label->setText("");
}

// Lights the indicators of the chosen option and switches off the others. The name serves only the
// log message.
void MySettingsManager::showChoice(const std::vector<Ref<GameObject>>& indicators, std::string_view name,
                                   bool firstChoice) {
  // A short list is reported but not refused: with three entries, those three are still switched.
  // Entries past the fourth are ignored.
  if (indicators.size() < indicatorCount) {
    log().info("MySettingsManager on \"" + gameObject().path() + "\" has " + std::to_string(indicators.size()) +
               " " + std::string(name) + ", expected " + std::to_string(indicatorCount));
  }
  const std::size_t count = std::min(indicators.size(), indicatorCount);
  for (std::size_t i = 0; i < count; ++i) {
    // For the first choice, entries 0 and 2 become active and 1 and 3 inactive; for the second it
    // is the other way round.
    if (GameObject* indicator = indicators[i].get()) indicator->setActive((i % 2 == 0) == firstChoice);
  }
}

// Does not save, so start can use it to restore the setting and SetBloomMod to change it.
void MySettingsManager::applyBloom(bool on) {
  for (const Ref<PostEffect>& effect : postEffects) {
    if (PostEffect* e = effect.get()) e->setBloom(on);
  }
}

// Gives the object's path so that the scene's empty list can be found from the log.
void MySettingsManager::reportNoTracks() {
  log().info("MySettingsManager on \"" + gameObject().path() + "\" has no music tracks");
}

}  // namespace esc

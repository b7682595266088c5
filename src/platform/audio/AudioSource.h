#pragma once

#include "platform/core/Assets.h"
#include "platform/scene/Component.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace esc {

template <class T>
class Declaration;

// Plays a clip through a mixer group. Headless a clip has no length: a source plays from Play
// until Stop, until it is disabled, or until its clip is changed to another one. One-shots
// overlap whatever is playing and are only counted, per clip name.
class AudioSource : public Component {
public:
  static constexpr std::string_view typeName = "AudioSource";
  static void declare(Declaration<AudioSource>& d);

  // Nothing plays without a clip; a disabled source refuses with an error line.
  void Play();
  void Stop();
  void PlayOneShot(AudioClip clip);
  void PlayOneShot(AudioClip clip, float volumeScale);

  const AudioClip& clip() const { return clip_; }
  void setClip(AudioClip clip);
  bool isPlaying() const { return playing_; }
  // How many times `clip` was played once-off since this source was made.
  int oneShotCount(const AudioClip& clip) const;

  // For a sound device that follows the source frame by frame: each Play counts, and the last
  // few one-shots are kept with the running total, so a player that remembers the total it
  // has heard plays exactly the new ones.
  struct OneShot {
    AudioClip clip;
    float volumeScale = 1;
  };
  static constexpr std::size_t keptOneShots = 8;
  std::uint64_t playCount() const { return playCount_; }
  std::uint64_t oneShotTotal() const { return oneShotTotal_; }
  // The one-shot played `total` - 1 (0-based), while it is among the kept ones.
  const OneShot& oneShot(std::uint64_t index) const { return recentOneShots_[index % keptOneShots]; }

  void onEnable() override;
  void onDisable() override;

  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  AudioMixerGroup output;

private:
  bool refusedWhileDisabled(std::string_view operation);

  AudioClip clip_;
  bool playing_ = false;
  bool everEnabled_ = false;
  std::map<std::string, int, std::less<>> oneShots_;
  std::uint64_t playCount_ = 0;
  std::uint64_t oneShotTotal_ = 0;
  std::array<OneShot, keptOneShots> recentOneShots_{};
};

}  // namespace esc

/*
 * Keeps the playback state of a source: a flag and a counter for its main clip, and per-name
 * counts with a small ring of recent entries for one-shots. Play and the one-shots first pass the
 * same enabled check. Stopping, disabling or setting a different clip ends the main clip but
 * leaves the counters as they are.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

void AudioSource::declare(Declaration<AudioSource>& d) {
  d.property("clip", &AudioSource::clip, &AudioSource::setClip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("output", &AudioSource::output)
      .readOnly("isPlaying", &AudioSource::isPlaying)
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop)
      .op("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip)>(&AudioSource::PlayOneShot))
      .op("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip, float)>(&AudioSource::PlayOneShot));
}

void AudioSource::Play() {
  if (refusedWhileDisabled("play")) return;
  // Without a clip this also clears the flag. Playing again while already playing counts as
  // another play.
  playing_ = clip_ != nullptr;
  if (playing_) ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::PlayOneShot(AudioClip clip) { PlayOneShot(std::move(clip), 1); }

void AudioSource::PlayOneShot(AudioClip clip, float volumeScale) {
  if (refusedWhileDisabled("play a one-shot")) return;
  if (!clip) {
    log().error("AudioSource on \"" + gameObject().path() + "\" was asked to play a one-shot without a clip");
    return;
  }
  auto it = oneShots_.find(clip->name);
  if (it == oneShots_.end()) it = oneShots_.emplace(clip->name, 0).first;
  ++it->second;
  // The total before the increment picks the slot: with 8 slots, the ninth one-shot (total 8)
  // lands in slot 0 and replaces the oldest.
  recentOneShots_[oneShotTotal_ % keptOneShots] = {clip, volumeScale};
  ++oneShotTotal_;
}

void AudioSource::setClip(AudioClip clip) {
  // Setting the same clip again must not interrupt it.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  playing_ = false;
}

int AudioSource::oneShotCount(const AudioClip& clip) const {
  if (!clip) return 0;
  auto it = oneShots_.find(clip->name);
  return it == oneShots_.end() ? 0 : it->second;
}

void AudioSource::onEnable() {
  // Play-on-awake applies to the first enabling only; later ones stay silent.
  if (everEnabled_) return;
  everEnabled_ = true;
  if (playOnAwake) Play();
}

void AudioSource::onDisable() { playing_ = false; }

bool AudioSource::refusedWhileDisabled(std::string_view operation) {
  if (isActiveAndEnabled()) return false;
  log().error("AudioSource on \"" + gameObject().path() + "\" cannot " + std::string(operation) + " while disabled");
  return true;
}

}  // namespace esc

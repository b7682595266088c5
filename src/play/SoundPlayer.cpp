/*
 * Follows the snapshot's audio sources from frame to frame and keeps the mixer's channels in step
 * with them. play() compares each source's counters with those remembered in followed_, starts
 * what is new, stops what has ended and then forgets the sources absent from the frame. chunkFor()
 * supplies the samples, cached by clip name and by pitch step. Without an audio device open_ stays
 * false, and play(), pause() and the destructor return at once.
 */
#include "play/SoundPlayer.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace esc {

namespace {

// The most sounds heard at once; when all are busy, Mix_PlayChannel returns -1 and the new sound
// is dropped.
constexpr int channels = 32;
constexpr float pitchStep = 0.05f;  // copies at other pitches are made in steps of this

int mixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

}  // namespace

SoundPlayer::SoundPlayer(std::filesystem::path clipsFolder, Log& log) : folder_(std::move(clipsFolder)), log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log_.error(std::string("no sound: no audio device (") + SDL_GetError() + "); the game goes on silent");
    return;
  }
  open_ = true;
  Mix_AllocateChannels(channels);
}

SoundPlayer::~SoundPlayer() {
  if (!open_) return;
  // Channels halt before any chunk is freed, because the mixer reads the samples while it plays.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : clips_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  for (auto& [key, copy] : pitched_) {
    if (copy->chunk) Mix_FreeChunk(copy->chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The caches own the returned chunk, so callers must not free it. It is null without a clip or
// when the file did not load.
Mix_Chunk* SoundPlayer::chunkFor(const AudioClip& clip, float pitch) {
  if (!clip) return nullptr;
  auto found = clips_.find(clip->name);
  if (found == clips_.end()) {
    const std::filesystem::path file = folder_ / (clip->name + ".wav");
    Mix_Chunk* loaded = Mix_LoadWAV(file.string().c_str());
    if (!loaded) {
      log_.error("sound clip \"" + clip->name + "\" cannot be played (" + file.string() + ": " + Mix_GetError() +
                 "); it stays silent");
    }
    found = clips_.emplace(clip->name, loaded).first;
  }
  Mix_Chunk* original = found->second;
  const int step = static_cast<int>(std::lround(pitch / pitchStep));
  // Pitch 1 is step 20, and 1.02 rounds to it as well; a step of zero or less has no usable speed.
  // These all get the original.
  if (!original || step == static_cast<int>(std::lround(1 / pitchStep)) || step <= 0) return original;
  // SDL2_mixer has no pitch of its own: a copy resampled to play that much faster or slower.
  auto& copy = pitched_[{clip->name, step}];
  if (!copy) {
    copy = std::make_unique<Chunk>();
    const double speed = step * pitchStep;
    const auto* from = reinterpret_cast<const Sint16*>(original->abuf);
    const std::size_t frames = original->alen / 4;  // stereo 16-bit
    // At speed 1.5, 3000 frames become 2000, and output frame 3 reads at 4.5, an even blend of
    // source frames 4 and 5. The clamps below keep the last frame from reading past the end.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / speed);
    copy->owned.resize(outFrames * 4);
    auto* to = reinterpret_cast<Sint16*>(copy->owned.data());
    for (std::size_t i = 0; i < outFrames; ++i) {
      const double at = static_cast<double>(i) * speed;
      const auto a = std::min(static_cast<std::size_t>(at), frames - 1);
      const std::size_t b = std::min(a + 1, frames - 1);
      const double w = at - static_cast<double>(a);
      for (int c = 0; c < 2; ++c) {
        to[i * 2 + c] = static_cast<Sint16>(from[a * 2 + c] * (1 - w) + from[b * 2 + c] * w);
      }
    }
    // The chunk points into owned without copying it, so that vector must not be resized or
    // dropped while the chunk is in use.
    copy->chunk = Mix_QuickLoad_RAW(copy->owned.data(), static_cast<Uint32>(copy->owned.size()));
  }
  return copy->chunk;
}

// The mixer reuses a channel once its sound ends, so the number alone is not enough. Comparing the
// chunk as well leaves a different sound that has taken the channel alone.
bool SoundPlayer::ours(const Followed& followed) const {
  return followed.channel >= 0 && Mix_Playing(followed.channel) && Mix_GetChunk(followed.channel) == followed.chunk;
}

void SoundPlayer::stop(Followed& followed) {
  if (ours(followed)) Mix_HaltChannel(followed.channel);
  followed.channel = -1;
}

void SoundPlayer::play(const std::vector<SoundSnapshot>& sounds) {
  if (!open_) return;
  ++frame_;
  for (const SoundSnapshot& sound : sounds) {
    // A source not seen before gets an entry with zero counters. The generation in the key keeps a
    // reused index apart from its former source.
    Followed& followed = followed_[{sound.source.index, sound.source.generation}];
    followed.seenInFrame = frame_;
    // One-shots: the new ones among those the snapshot keeps.
    const std::uint64_t kept = std::min<std::uint64_t>(sound.oneShots, SoundSnapshot::keptOneShots);
    // With 5 remembered and 7 counted, numbers 5 and 6 are played. When more arrived than the
    // snapshot keeps, the oldest are skipped, because newer ones have taken their slots.
    for (std::uint64_t n = std::max(followed.oneShots, sound.oneShots - kept); n < sound.oneShots; ++n) {
      const std::size_t slot = n % SoundSnapshot::keptOneShots;
      if (Mix_Chunk* chunk = chunkFor(sound.recentOneShots[slot], sound.pitch)) {
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel >= 0) Mix_Volume(channel, mixVolume(sound.volume * sound.recentOneShotVolumes[slot]));
      }
    }
    followed.oneShots = sound.oneShots;
    // The source's own clip: started on each new Play or a change of clip, stopped with it.
    const bool restart = sound.plays != followed.plays || sound.clip.get() != followed.clip;
    // This must come before followed.chunk is replaced, since stop() halts the channel only if it
    // still plays the remembered chunk.
    if (!sound.playing || restart) stop(followed);
    followed.plays = sound.plays;
    followed.clip = sound.clip.get();
    if (sound.playing && restart) {
      followed.chunk = chunkFor(sound.clip, sound.pitch);
      if (followed.chunk) followed.channel = Mix_PlayChannel(-1, followed.chunk, sound.loop ? -1 : 0);
    }
    // Set on each frame, so volume changes reach a sound already playing; its pitch was fixed by
    // the chunk chosen at the start.
    if (ours(followed)) Mix_Volume(followed.channel, mixVolume(sound.volume));
  }
  // Sources gone from the scene stop.
  for (auto it = followed_.begin(); it != followed_.end();) {
    if (it->second.seenInFrame == frame_) {
      ++it;
    } else {
      stop(it->second);
      it = followed_.erase(it);
    }
  }
}

void SoundPlayer::pause(bool paused) {
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace esc

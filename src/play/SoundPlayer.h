#pragma once

#include "platform/graphics/RenderSnapshot.h"

#include <SDL_mixer.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace esc {

class Log;

// Plays the frame's audio sources through SDL2_mixer: a source's own clip on a channel of its
// own (looping or once) from each new Play until it stops, and each new one-shot on any free
// channel. Clips are WAV files named after the clip in the assets' audio folder. Without an
// audio device, or for a clip whose file is missing or broken, it says so once and stays silent.
class SoundPlayer {
public:
  SoundPlayer(std::filesystem::path clipsFolder, Log& log);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  bool hasDevice() const { return open_; }
  void play(const std::vector<SoundSnapshot>& sounds);
  // Silences everything at once (focus loss with pause) and lets it go on.
  void pause(bool paused);

private:
  struct Chunk {
    Mix_Chunk* chunk = nullptr;
    std::vector<Uint8> owned;  // the samples of a copy at another pitch
  };
  struct Followed {
    std::uint64_t plays = 0;
    std::uint64_t oneShots = 0;
    const AudioClipAsset* clip = nullptr;
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    std::uint64_t seenInFrame = 0;
  };
  using SourceKey = std::pair<std::uint32_t, std::uint32_t>;

  Mix_Chunk* chunkFor(const AudioClip& clip, float pitch);
  bool ours(const Followed& followed) const;
  void stop(Followed& followed);

  std::filesystem::path folder_;
  Log& log_;
  bool open_ = false;
  std::uint64_t frame_ = 0;
  std::map<std::string, Mix_Chunk*, std::less<>> clips_;  // nullptr: missing, reported once
  std::map<std::pair<std::string, int>, std::unique_ptr<Chunk>> pitched_;
  std::map<SourceKey, Followed> followed_;
};

}  // namespace esc

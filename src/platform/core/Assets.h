#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

struct Texture;

// Headless, an asset is a named handle: two references with the same name are the same asset.
// Sprites made at run time (makeSprite) also show a rectangle of a decoded texture.
struct SpriteAsset {
  std::string name;
  int width = 0;  // in pixels
  int height = 0;
  std::shared_ptr<const Texture> texture;  // null for a named handle
  int x = 0;                               // the rectangle's corner on the texture, in pixels
  int y = 0;
  float pivotX = 0.5f;  // normalised over the rectangle: 0.5/0.5 is its centre
  float pivotY = 0.5f;
};
using Sprite = std::shared_ptr<const SpriteAsset>;

struct AudioClipAsset {
  std::string name;
};
using AudioClip = std::shared_ptr<const AudioClipAsset>;

struct FontAsset {
  std::string name;
};
using FontRef = std::shared_ptr<const FontAsset>;

// An audio mixer with its exposed float parameters; only exposed names can be set.
class AudioMixer {
public:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void expose(const std::string& param, float value) { params_[param] = value; }
  bool setFloat(std::string_view param, float value);
  bool getFloat(std::string_view param, float& value) const;

private:
  std::string name_;
  std::map<std::string, float, std::less<>> params_;
};

struct AudioMixerGroupAsset {
  std::string name;
  AudioMixer* mixer = nullptr;
};
using AudioMixerGroup = std::shared_ptr<const AudioMixerGroupAsset>;

class Assets {
public:
  Sprite sprite(std::string_view name);
  AudioClip clip(std::string_view name);
  FontRef font(std::string_view name);

  // The names of the clips the game has files for, so that a name no file has can be warned
  // about; while none are given, every name is taken for a clip.
  void setKnownClips(std::vector<std::string> names) { knownClips_ = std::move(names); }
  const std::vector<std::string>& knownClips() const { return knownClips_; }

  // Declares a mixer the first time its name is seen; a later declaration adds groups and
  // parameters without resetting the values already set.
  AudioMixer& declareMixer(std::string_view name);
  void declareGroup(AudioMixer& mixer, std::string_view group);
  AudioMixer* mixer(std::string_view name);
  // "Mixer/Group"; nullptr when either is not declared.
  AudioMixerGroup group(std::string_view mixerAndGroup);

  void clear();

private:
  std::map<std::string, Sprite, std::less<>> sprites_;
  std::map<std::string, AudioClip, std::less<>> clips_;
  std::map<std::string, FontRef, std::less<>> fonts_;
  std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
  std::map<std::string, AudioMixerGroup, std::less<>> groups_;
  std::vector<std::string> knownClips_;
};

}  // namespace esc

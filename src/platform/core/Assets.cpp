/*
 * Hands out shared asset handles by name and keeps the declared mixers and their groups. Sprites,
 * clips and fonts come into being when first asked for, while a mixer or group has to be declared
 * before a lookup finds it.
 */
#include "platform/core/Assets.h"

namespace esc {

namespace {
template <class Handle, class Asset>
Handle namedAsset(std::map<std::string, Handle, std::less<>>& table, std::string_view name) {
  // Returning the stored handle lets callers compare assets by pointer, as a second request for a
  // name gives the same object.
  auto it = table.find(name);
  if (it != table.end()) return it->second;
  auto asset = std::make_shared<Asset>();
  asset->name = std::string(name);
  return table.emplace(std::string(name), asset).first->second;
}
}  // namespace

bool AudioMixer::setFloat(std::string_view param, float value) {
  auto it = params_.find(param);
  if (it == params_.end()) return false;
  it->second = value;
  return true;
}

bool AudioMixer::getFloat(std::string_view param, float& value) const {
  auto it = params_.find(param);
  // An unknown parameter leaves the caller's value untouched.
  if (it == params_.end()) return false;
  value = it->second;
  return true;
}

Sprite Assets::sprite(std::string_view name) { return namedAsset<Sprite, SpriteAsset>(sprites_, name); }

AudioClip Assets::clip(std::string_view name) { return namedAsset<AudioClip, AudioClipAsset>(clips_, name); }

FontRef Assets::font(std::string_view name) { return namedAsset<FontRef, FontAsset>(fonts_, name); }

AudioMixer& Assets::declareMixer(std::string_view name) {
  auto it = mixers_.find(name);
  if (it == mixers_.end()) it = mixers_.emplace(std::string(name), std::make_unique<AudioMixer>(std::string(name))).first;
  return *it->second;
}

void Assets::declareGroup(AudioMixer& mixer, std::string_view group) {
  // Group "Music" of mixer "Main" is stored as "Main/Music", the form in which group() looks it
  // up.
  const std::string key = mixer.name() + "/" + std::string(group);
  if (groups_.count(key)) return;
  auto asset = std::make_shared<AudioMixerGroupAsset>();
  asset->name = std::string(group);
  // A plain pointer that does not keep the mixer alive; it holds until clear() destroys the
  // mixers.
  asset->mixer = &mixer;
  groups_.emplace(key, asset);
}

AudioMixer* Assets::mixer(std::string_view name) {
  auto it = mixers_.find(name);
  return it == mixers_.end() ? nullptr : it->second.get();
}

AudioMixerGroup Assets::group(std::string_view mixerAndGroup) {
  auto it = groups_.find(mixerAndGroup);
  return it == groups_.end() ? nullptr : it->second;
}

// Handles held elsewhere stay alive, but the same name then yields a new, unequal handle. The
// known clip names are kept.
void Assets::clear() {
  sprites_.clear();
  clips_.clear();
  fonts_.clear();
  groups_.clear();
  mixers_.clear();
}

}  // namespace esc

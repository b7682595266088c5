#pragma once

#include <string_view>

namespace esc {

class Engine;

// Every value the game keeps between runs: its key (case-sensitive, letter for letter), its
// store, its type and its default. This is the only place they are defined.
enum class SavedIn { SaveStore, PreferencesStore };

template <class T>
struct SavedKey {
  std::string_view name;
  SavedIn store;
  T defaultValue;
};

namespace Keys {
inline constexpr SavedKey<int> lifes{"LIFES", SavedIn::SaveStore, 3};
inline constexpr SavedKey<int> coins{"MYCOINS", SavedIn::SaveStore, 0};
inline constexpr SavedKey<int> maxStage{"MaxStage", SavedIn::SaveStore, 1};
inline constexpr SavedKey<int> bestTimeScore{"BestTimeScore", SavedIn::SaveStore, 999};  // minutes; 999: none yet
inline constexpr SavedKey<float> sensitivitySlider{"SensitivitySlider", SavedIn::SaveStore, 0.3f};
inline constexpr SavedKey<float> musicSliderValue{"MusicSliderValue", SavedIn::SaveStore, 0.5f};
inline constexpr SavedKey<float> soundSliderValue{"SoundSliderValue", SavedIn::SaveStore, 0.5f};
inline constexpr SavedKey<float> footStepsSliderValue{"FootStepsSliderValue", SavedIn::SaveStore, 0.4f};
inline constexpr SavedKey<int> gameFps{"GameFPS", SavedIn::SaveStore, 60};
inline constexpr SavedKey<int> bloomMod{"BloomMod", SavedIn::SaveStore, 1};
inline constexpr SavedKey<int> musicClipIndex{"MusicClipIndex", SavedIn::SaveStore, 0};
inline constexpr SavedKey<int> passed{"PASSED", SavedIn::PreferencesStore, 0};  // 1 once the review gate is passed
}  // namespace Keys

// Reads the key from its store, or its default when it was never saved.
int load(Engine& engine, const SavedKey<int>& key);
float load(Engine& engine, const SavedKey<float>& key);
// Saves at once: the value is committed when this returns.
void save(Engine& engine, const SavedKey<int>& key, int value);
void save(Engine& engine, const SavedKey<float>& key, float value);

// The counters' plain 32-bit addition. Past the limits it wraps around in two's complement
// rather than being undefined: a stock can be driven anywhere, but never crashes the game.
int addWrapping(int a, int b);

}  // namespace esc

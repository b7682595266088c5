/*
 * Routes each saved value to its store. For an int key the store field decides, in load and save
 * alike, so a value is read back from where it was written. Float keys go to SaveStore without a
 * look at that field, so they must be declared with it.
 */
#include "savedkeys/SavedKeys.h"

#include "platform/scene/Engine.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"

#include <cstdint>

namespace esc {

int load(Engine& engine, const SavedKey<int>& key) {
  if (key.store == SavedIn::PreferencesStore) return engine.service<PreferencesStore>().getInt(key.name, key.defaultValue);
  return engine.service<SaveStore>().loadInt(key.name, key.defaultValue);
}

float load(Engine& engine, const SavedKey<float>& key) { return engine.service<SaveStore>().loadFloat(key.name, key.defaultValue); }

void save(Engine& engine, const SavedKey<int>& key, int value) {
  if (key.store == SavedIn::PreferencesStore) {
    engine.service<PreferencesStore>().setInt(key.name, value);
  } else {
    engine.service<SaveStore>().saveInt(key.name, value);
  }
}

void save(Engine& engine, const SavedKey<float>& key, float value) { engine.service<SaveStore>().saveFloat(key.name, value); }

int addWrapping(int a, int b) {
  // Unsigned addition wraps by definition: 2147483647 + 1 comes back as -2147483648.
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace esc

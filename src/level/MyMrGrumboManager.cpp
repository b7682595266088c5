/*
 * Counts requests to open a door and acts from the second one on, swapping the closed door object
 * for the open one and playing a clip. The count only goes up here, so later requests repeat the
 * same swap and replay the sound.
 */
#include "level/MyMrGrumboManager.h"

#include "level/LevelHelpers.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void MyMrGrumboManager::declare(Declaration<MyMrGrumboManager>& d) {
  d.field("doorRoom4Close", &MyMrGrumboManager::doorRoom4Close)
      .field("doorRoom4Open", &MyMrGrumboManager::doorRoom4Open)
      .field("isDoorRoom4open", &MyMrGrumboManager::isDoorRoom4open)
      .field("sfxAS", &MyMrGrumboManager::sfxAS)
      .field("audioClips", &MyMrGrumboManager::audioClips)
      .field("openDoorSFXid", &MyMrGrumboManager::openDoorSFXid)
      .op("OpenDoorRoom4", &MyMrGrumboManager::OpenDoorRoom4);
}

void MyMrGrumboManager::OpenDoorRoom4() {
  ++isDoorRoom4open;
  // Starting from 0, the first call makes the count 1 and returns here; the second makes it 2 and
  // goes on.
  if (isDoorRoom4open < 2) return;
  level::setActive(doorRoom4Close, false);
  level::setActive(doorRoom4Open, true);
  if (!sfxAS) return;
  if (openDoorSFXid < 0 || static_cast<std::size_t>(openDoorSFXid) >= audioClips.size()) {
    log().info(level::where(typeName, gameObject()) + "audioClips has no clip " + std::to_string(openDoorSFXid) +
               "; the door opens without its sound");
    return;
  }
  sfxAS->PlayOneShot(audioClips[static_cast<std::size_t>(openDoorSFXid)]);
}

}  // namespace esc

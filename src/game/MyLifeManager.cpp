/*
 * Counts lives in the save store and mirrors them on the labels. Both the start and each change
 * end in refreshLabels, which shows the member, so the member must be up to date before it is
 * called.
 */
#include "game/MyLifeManager.h"

#include "game/CountLabels.h"
#include "savedkeys/SavedKeys.h"
#include "platform/reflect/Declaration.h"
#include "platform/ui/TextLabel.h"

namespace esc {

void MyLifeManager::declare(Declaration<MyLifeManager>& d) {
  d.field("remainingLifes", &MyLifeManager::remainingLifes)
      .field("lifesHUDs", &MyLifeManager::lifesHUDs)
      .op("RemainingLifes", &MyLifeManager::RemainingLifes)
      .op("AddLifes", &MyLifeManager::AddLifes);
}

void MyLifeManager::start() {
  remainingLifes = load(engine(), Keys::lifes);
  refreshLabels();
}

// Updates the member too, but not the labels.
int MyLifeManager::RemainingLifes() {
  remainingLifes = load(engine(), Keys::lifes);
  return remainingLifes;
}

void MyLifeManager::AddLifes(int amount) {
  // A negative amount spends: 3 saved and -1 leaves 2.
  remainingLifes = addWrapping(load(engine(), Keys::lifes), amount);
  save(engine(), Keys::lifes, remainingLifes);
  refreshLabels();
}

void MyLifeManager::refreshLabels() { showOnLabels(lifesHUDs, livesText(remainingLifes, "INFINITE")); }

}  // namespace esc

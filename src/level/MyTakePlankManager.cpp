/*
 * Runs a carry cycle over allPlanks, one plank at a time. A take hides the chosen plank, shows
 * tokenPlankRefrence instead and records the index; a drop moves that plank to the marker,
 * dubuggerRef, and shows it again. The marker hangs under the player during the carry, which is
 * how the drop spot is found. isTakingPlank ties the calls together: a take is ignored while it is
 * set, a drop is refused while it is clear, and a reset clears it from either state.
 */
#include "level/MyTakePlankManager.h"

#include "level/LevelHelpers.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void MyTakePlankManager::declare(Declaration<MyTakePlankManager>& d) {
  d.field("tokenPlankRefrence", &MyTakePlankManager::tokenPlankRefrence)
      .field("dropButton", &MyTakePlankManager::dropButton)
      .field("playerParentTransform", &MyTakePlankManager::playerParentTransform)
      .field("plankParent", &MyTakePlankManager::plankParent)
      .field("dubuggerRef", &MyTakePlankManager::dubuggerRef)
      .field("dubuggerRefTransform", &MyTakePlankManager::dubuggerRefTransform)
      .field("plankInitialTransforms", &MyTakePlankManager::plankInitialTransforms)
      .field("allPlanks", &MyTakePlankManager::allPlanks)
      .field("redButton", &MyTakePlankManager::redButton)
      .field("greenButton", &MyTakePlankManager::greenButton)
      .field("isTakingPlank", &MyTakePlankManager::isTakingPlank)
      .field("plankIndex", &MyTakePlankManager::plankIndex)
      .op("TakePlank", &MyTakePlankManager::TakePlank)
      .op("DropPlank", &MyTakePlankManager::DropPlank)
      .op("ResetPlnks", &MyTakePlankManager::ResetPlnks);
}

// A take that names no plank is refused whole, so that a carried plank always has an index.
void MyTakePlankManager::TakePlank(int index) {
  if (isTakingPlank) return;
  if (!isPlankIndex(index)) {
    log().info(level::where(typeName, gameObject()) + "allPlanks has no plank " + std::to_string(index));
    return;
  }
  if (dubuggerRef) {
    Transform& marker = dubuggerRef->transform();
    // The two steps are independent: without playerParentTransform the marker is still moved, and
    // without dubuggerRefTransform it only changes parent.
    if (playerParentTransform) marker.setParent(playerParentTransform.get());
    if (dubuggerRefTransform) level::moveTo(marker, *dubuggerRefTransform);
  }
  level::setActive(tokenPlankRefrence, true);
  level::setActive(allPlanks[static_cast<std::size_t>(index)], false);
  level::setActive(dropButton, true);
  isTakingPlank = true;
  plankIndex = index;
  level::setActive(redButton, true);
  level::setActive(greenButton, false);
}

// Only a carried plank can be dropped; without one the index may name a plank already in place.
void MyTakePlankManager::DropPlank() {
  if (!isTakingPlank) {
    log().info(level::where(typeName, gameObject()) + "DropPlank while no plank is carried");
    return;
  }
  if (dubuggerRef && plankParent) dubuggerRef->transform().setParent(plankParent.get());
  // The carry ends before the index is checked, so a plank that can no longer be found does not
  // block the next take.
  level::setActive(tokenPlankRefrence, false);
  level::setActive(dropButton, false);
  isTakingPlank = false;
  // The arrays may have been changed since the take.
  if (!isPlankIndex(plankIndex)) {
    log().info(level::where(typeName, gameObject()) + "allPlanks has no plank " + std::to_string(plankIndex));
    return;
  }
  GameObject* plank = allPlanks[static_cast<std::size_t>(plankIndex)].get();
  // An index in range can still name an empty entry, since TakePlank checks the index alone.
  if (!plank) return;
  if (dubuggerRef) level::moveTo(plank->transform(), dubuggerRef->transform());
  plank->setActive(true);
}

void MyTakePlankManager::ResetPlnks() {
  // Planks and start places are paired by index. With 4 planks and 3 start places, plank 3 is
  // logged, left where it is and still shown; an empty start place skips the move without a log
  // line.
  for (std::size_t i = 0; i < allPlanks.size(); ++i) {
    GameObject* plank = allPlanks[i].get();
    if (!plank) continue;
    if (i >= plankInitialTransforms.size()) {
      log().info(level::where(typeName, gameObject()) + "plankInitialTransforms has no entry " + std::to_string(i) +
                 "; the plank stays where it is");
    } else if (const Ref<Transform>& start = plankInitialTransforms[i]) {
      level::moveTo(plank->transform(), *start);
    }
    plank->setActive(true);
  }
  level::setActive(tokenPlankRefrence, false);
  level::setActive(dropButton, false);
  // plankIndex keeps its old value, which DropPlank does not read while this flag is clear.
  isTakingPlank = false;
}

bool MyTakePlankManager::isPlankIndex(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < allPlanks.size();
}

}  // namespace esc

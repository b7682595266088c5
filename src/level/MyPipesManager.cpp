/*
 * Runs a carry cycle over two arrays paired by index: fixedPipes is the pile and rgPipes the pipes
 * put down in the room. remainPipes is both the number left in the pile and the index of the pipe
 * last taken, so a take and the drop that follows address the same slot. isHoldingPipe makes takes
 * and drops alternate, and a reset clears it and refills the pile.
 */
#include "level/MyPipesManager.h"

#include "level/LevelHelpers.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"

namespace esc {

namespace {

constexpr int pileSize = 5;

}  // namespace

void MyPipesManager::declare(Declaration<MyPipesManager>& d) {
  d.field("rgPipes", &MyPipesManager::rgPipes)
      .field("pipeHolderReference", &MyPipesManager::pipeHolderReference)
      .field("dubuggerRef", &MyPipesManager::dubuggerRef)
      .field("playerParent", &MyPipesManager::playerParent)
      .field("roomParent", &MyPipesManager::roomParent)
      .field("fixedPipes", &MyPipesManager::fixedPipes)
      .field("dropButton", &MyPipesManager::dropButton)
      .field("remainPipes", &MyPipesManager::remainPipes)
      .field("pipesEventTrigger", &MyPipesManager::pipesEventTrigger)
      .field("isHoldingPipe", &MyPipesManager::isHoldingPipe)
      .op("ResetPipesSystem", &MyPipesManager::ResetPipesSystem)
      .op("TakeOnePipes", &MyPipesManager::TakeOnePipes)
      .op("DropPipe", &MyPipesManager::DropPipe);
}

void MyPipesManager::ResetPipesSystem() {
  level::setActive(pipesEventTrigger, true);
  remainPipes = pileSize;
  level::setActive(dropButton, false);
  isHoldingPipe = false;
  // The length of fixedPipes sets the range, so a shorter rgPipes gives a log line for each
  // missing entry, and entries of a longer one keep their state.
  for (std::size_t i = 0; i < fixedPipes.size(); ++i) {
    level::setActive(fixedPipes[i], true);
    if (GameObject* pipe = pipeAt(rgPipes, static_cast<int>(i), "rgPipes")) pipe->setActive(false);
    level::setActive(pipeHolderReference, false);
  }
  carryMarker(playerParent, pipeHolderReference);
}

void MyPipesManager::TakeOnePipes() {
  if (remainPipes <= 0 || isHoldingPipe) return;
  // Decrementing first turns the count into an index: from 5, the first take hides fixedPipes[4],
  // and the fifth hides fixedPipes[0] and switches the trigger off.
  --remainPipes;
  if (remainPipes == 0) level::setActive(pipesEventTrigger, false);
  carryMarker(playerParent, pipeHolderReference);
  if (GameObject* pipe = pipeAt(fixedPipes, remainPipes, "fixedPipes")) pipe->setActive(false);
  level::setActive(dropButton, true);
  isHoldingPipe = true;
  level::setActive(pipeHolderReference, true);
}

// Only a carried pipe can be dropped: before the first take the count would name no pipe at
// all, and after a drop it names the pipe already standing in the room.
void MyPipesManager::DropPipe() {
  if (!isHoldingPipe) {
    log().info(level::where(typeName, gameObject()) + "DropPipe while no pipe is carried");
    return;
  }
  // With no place given, the marker stays where the player has carried it, and that spot is where
  // the pipe goes below.
  carryMarker(roomParent, nullptr);
  level::setActive(pipeHolderReference, false);
  level::setActive(dropButton, false);
  isHoldingPipe = false;
  // No method changes remainPipes between a take and its drop, so after the first take this is
  // still entry 4.
  GameObject* pipe = pipeAt(rgPipes, remainPipes, "rgPipes");
  if (!pipe) return;
  if (dubuggerRef) level::moveTo(pipe->transform(), dubuggerRef->transform());
  pipe->setActive(true);
}

// Parent and place are each optional: without a parent the marker is only moved, and without a
// marker nothing happens.
void MyPipesManager::carryMarker(const Ref<GameObject>& parent, const Ref<GameObject>& place) {
  if (!dubuggerRef) return;
  Transform& marker = dubuggerRef->transform();
  if (parent) marker.setParent(&parent->transform());
  if (place) level::moveTo(marker, place->transform());
}

GameObject* MyPipesManager::pipeAt(const std::vector<Ref<GameObject>>& pipes, int index, const char* arrayName) {
  if (index < 0 || static_cast<std::size_t>(index) >= pipes.size()) {
    log().info(level::where(typeName, gameObject()) + arrayName + " has no entry " + std::to_string(index));
    return nullptr;
  }
  return pipes[static_cast<std::size_t>(index)].get();
}

}  // namespace esc

/*
 * Compares the wanted state with the current one each frame and acts only on a difference, so the
 * turn and the sound happen once per change.
 */
#include "level/Door.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Rotation.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

namespace esc {

void Door::declare(Declaration<Door>& d) {
  d.field("autoOpen", &Door::autoOpen)
      .field("player", &Door::player)
      .field("openDistance", &Door::openDistance)
      .field("openAngle", &Door::openAngle)
      .field("sound", &Door::sound)
      .field("swingClip", &Door::swingClip)
      .readOnly("isOpen", &Door::isOpen);
}

// The rotation at this moment counts as closed. Both states are set from it, so repeated swings
// add up no error.
void Door::awake() { closedRotation_ = transform().localRotation(); }

void Door::update() {
  // The limit is inclusive: with openDistance 3, a player exactly 3 units away counts as near.
  const bool near = player && glm::distance(player->position(), transform().position()) <= openDistance;
  const bool wanted = autoOpen && near;
  if (wanted == open_) return;
  open_ = wanted;
  transform().setLocalRotation(open_ ? closedRotation_ * angleAxis(openAngle, {0, 1, 0}) : closedRotation_);
  if (AudioSource* source = sound.get(); source && swingClip) source->PlayOneShot(swingClip);
}

}  // namespace esc

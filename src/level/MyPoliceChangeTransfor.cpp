/*
 * Moves its object between two positions on request: a fixed point and the position of a
 * referenced transform.
 */
#include "level/MyPoliceChangeTransfor.h"

#include "level/LevelHelpers.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void MyPoliceChangeTransfor::declare(Declaration<MyPoliceChangeTransfor>& d) {
  d.field("inititalTransform", &MyPoliceChangeTransfor::inititalTransform)
      .op("ChangeTransform", &MyPoliceChangeTransfor::ChangeTransform)
      .op("SetInitialTransform", &MyPoliceChangeTransfor::SetInitialTransform);
}

void MyPoliceChangeTransfor::ChangeTransform() { transform().setPosition({10, 0, 0}); }

void MyPoliceChangeTransfor::SetInitialTransform() {
  if (!inititalTransform) {
    log().info(level::where(typeName, gameObject()) + "has no inititalTransform to go back to");
    return;
  }
  // The position is read at the time of the call, so a reference that has moved since gives its
  // current place; rotation is not set.
  transform().setPosition(inititalTransform->position());
}

}  // namespace esc

#include "platform/kit/PlayerController.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void PlayerController::declare(Declaration<PlayerController>& d) {
  d.field("currentHealth", &PlayerController::currentHealth);
}

}  // namespace esc

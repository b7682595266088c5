/*
 * Shows the prompt object while the screen is taller than it is wide and hides it otherwise, a
 * square screen included.
 */
#include "platform/ui/OrientationPrompt.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace esc {

void OrientationPrompt::declare(Declaration<OrientationPrompt>& d) { d.field("prompt", &OrientationPrompt::prompt); }

void OrientationPrompt::update() {
  GameObject* shown = prompt.get();
  if (!shown) return;
  const Screen& screen = engine().screen();
  const bool upright = screen.height > screen.width;
  // setActive is called only when the state has to change, not every frame.
  if (shown->activeSelf() != upright) shown->setActive(upright);
}

}  // namespace esc

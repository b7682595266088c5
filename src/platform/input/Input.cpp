#include "platform/input/Input.h"

namespace esc {

void Input::beginFrame(float unscaledDeltaTime) { (void)unscaledDeltaTime; }

}  // namespace esc

/*
 * Makes sure a masking object has a rectangle as it wakes.
 */
#include "platform/ui/RectMask.h"

#include "platform/reflect/Declaration.h"
#include "platform/ui/RectTransform.h"

namespace esc {

void RectMask::declare(Declaration<RectMask>&) {}

void RectMask::awake() { RectTransform::on(gameObject()); }

}  // namespace esc

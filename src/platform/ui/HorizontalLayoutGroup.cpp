/*
 * Registers the row layout using the field list shared through LayoutGroup.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void HorizontalLayoutGroup::declare(Declaration<HorizontalLayoutGroup>& d) { declareFields(d); }

}  // namespace esc

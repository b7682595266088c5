/*
 * Passes the declaration on to declareFields and adds nothing more.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void VerticalLayoutGroup::declare(Declaration<VerticalLayoutGroup>& d) { declareFields(d); }

}  // namespace esc

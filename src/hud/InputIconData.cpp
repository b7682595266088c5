/*
 * Binds the two integers of a key-icon entry to their names.
 */
#include "hud/InputIconData.h"

#include "platform/reflect/Record.h"

namespace esc {

void InputIconData::declare(Record<InputIconData>& r) {
  r.field("Index", &InputIconData::Index).field("Key", &InputIconData::Key);
}

}  // namespace esc

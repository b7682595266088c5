/*
 * Registers the record's text fields under the names a reader looks them up by.
 */
#include "services/GameData.h"

#include "platform/reflect/Record.h"

namespace esc {

void GameData::declare(Record<GameData>& r) {
  r.field("GameName", &GameData::GameName)
      .field("GameUrl", &GameData::GameUrl)
      .field("GameIconUrl", &GameData::GameIconUrl);
}

}  // namespace esc

/*
 * Copies the process-wide switch and JSON text on awake and starts the list routine at once if the
 * switch is on; LoadFormJson starts it with other text and leaves both copies unchanged.
 */
#include "services/MoreGamesManager.h"

#include "services/MyMoreGamesHolder.h"

namespace esc {

void MoreGamesManager::declare(Declaration<MoreGamesManager>& d) {
  using M = MoreGamesManager;
  d.field("isShowGames", &M::isShowGames).field("jsonText", &M::jsonText);
  declareListFields(d);
  d.op("LoadFormJson", &M::LoadFormJson);
}

void MoreGamesManager::awake() {
  jsonText = *MyMoreGamesHolder::JsonText;
  isShowGames = *MyMoreGamesHolder::isShowMoreGames;
  if (isShowGames) startRoutine(Loadjson(jsonText));
}

void MoreGamesManager::LoadFormJson(std::string json) { startRoutine(Loadjson(std::move(json))); }

}  // namespace esc

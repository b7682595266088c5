/*
 * Takes the JSON text of the more-games list, turns the show switch on and starts the routine that
 * loads the text.
 */
#include "services/MyMoreGamesManger.h"

namespace esc {

Static<bool> MyMoreGamesManger::isShowMoreGames{false};

void MyMoreGamesManger::declare(Declaration<MyMoreGamesManger>& d) {
  using M = MyMoreGamesManger;
  d.derived(
      "isShowMoreGames", [](const M&) { return *isShowMoreGames; }, [](M&, bool show) { isShowMoreGames = show; });
  declareListFields(d);
  d.op("LoadFormJson", &M::LoadFormJson)
      .op("RestartMoreGames", &M::RestartMoreGames)
      .op("MyUpdateUIStatue", &M::MyUpdateUIStatue);
}

void MyMoreGamesManger::LoadFormJson(std::string json) {
  // Set before the routine starts, so showFlag() already answers true while it runs.
  isShowMoreGames = true;
  startRoutine(Loadjson(std::move(json)));
}

}  // namespace esc

#pragma once

#include "platform/core/Statics.h"
#include "services/MoreGamesList.h"

#include <string>

namespace esc {

// The more-games list that the remote configuration hands its JSON text to.
class MyMoreGamesManger : public MoreGamesList {
public:
  static constexpr std::string_view typeName = "MyMoreGamesManger";
  static void declare(Declaration<MyMoreGamesManger>& d);

  void LoadFormJson(std::string json);
  // Kept for the buttons bound to them; they do nothing.
  void RestartMoreGames() {}
  void MyUpdateUIStatue() {}

  // This builder's show switch: set for good by the first hand-off of this process.
  static Static<bool> isShowMoreGames;

protected:
  bool showFlag() const override { return *isShowMoreGames; }
};

}  // namespace esc

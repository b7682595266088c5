#pragma once

#include "services/MoreGamesList.h"

#include <string>

namespace esc {

// The more-games list that builds itself from the remote configuration received earlier in
// this process, as it stood when this component was created.
class MoreGamesManager : public MoreGamesList {
public:
  static constexpr std::string_view typeName = "MoreGamesManager";
  static void declare(Declaration<MoreGamesManager>& d);

  // Builds the list of `json`; the container still follows `isShowGames`.
  void LoadFormJson(std::string json);

  void awake() override;

  bool isShowGames = false;
  std::string jsonText;

protected:
  bool showFlag() const override { return isShowGames; }
};

}  // namespace esc

#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace esc {

template <class T>
class Declaration;
class TextLabel;

// The coins counter, on "MYCOINS", with the lives counter's rules; coins have no unlimited form.
class MyCoinsManager : public Component {
public:
  static constexpr std::string_view typeName = "MyCoinsManager";
  static void declare(Declaration<MyCoinsManager>& d);

  int RemainingCoins();
  // `amount` is negative to spend; spending past the stock leaves a negative count.
  void AddCoins(int amount);

  void start() override;

  int remainingCoins = 0;
  std::vector<Ref<TextLabel>> coinsHUDs;
};

}  // namespace esc

#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace esc {

template <class T>
class Declaration;
class TextLabel;

// The lives counter. The save store holds the truth: every operation reads "LIFES" first, and
// every change is saved in the operation that makes it.
class MyLifeManager : public Component {
public:
  static constexpr std::string_view typeName = "MyLifeManager";
  static void declare(Declaration<MyLifeManager>& d);

  int RemainingLifes();
  // `amount` is negative to spend; the stock is neither floored nor capped.
  void AddLifes(int amount);

  void start() override;

  int remainingLifes = 3;
  std::vector<Ref<TextLabel>> lifesHUDs;

private:
  void refreshLabels();
};

}  // namespace esc

#pragma once

#include <string_view>

namespace esc {

template <class R>
class Record;

// The health bar's values. A maxExtraHealth of 0 means there is no extra bar.
struct HeathData {
  HeathData() = default;
  HeathData(float health_, float maxHealth_, float extraHealth_ = 0, float maxExtraHealth_ = 0)
      : health(health_), maxHealth(maxHealth_), extraHealth(extraHealth_), maxExtraHealth(maxExtraHealth_) {}

  static constexpr std::string_view typeName = "HeathData";
  static void declare(Record<HeathData>& r);

  float health = 0;
  float maxHealth = 0;  // must be above 0
  float extraHealth = 0;
  float maxExtraHealth = 0;
};

}  // namespace esc

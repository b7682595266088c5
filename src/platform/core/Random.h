#pragma once

#include <cstdint>
#include <random>

namespace esc {

// The engine's random numbers: one seedable generator, so a seeded run repeats exactly.
class Random {
public:
  void seed(std::uint32_t value) { engine_.seed(value); }

  // A float in the closed range [min, max]; the bounds may come in either order.
  float range(float min, float max);

  // An integer in [min, max) like the usual game-engine integer range; min when empty.
  int range(int min, int maxExclusive);

private:
  std::mt19937 engine_{0x5eed};
};

}  // namespace esc

#include "platform/core/Random.h"

#include <algorithm>

namespace esc {

float Random::range(float min, float max) {
  if (min > max) std::swap(min, max);
  // 24 random bits over 2^24 - 1 steps reach both ends; the top one is returned as it is,
  // since min + (max - min) may round below max.
  constexpr std::uint32_t top = (1u << 24) - 1;
  const std::uint32_t bits = engine_() >> 8;
  if (bits == top) return max;
  const float unit = static_cast<float>(bits) / static_cast<float>(top);
  return std::clamp(min + (max - min) * unit, min, max);
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> distribution(min, maxExclusive - 1);
  return distribution(engine_);
}

}  // namespace esc

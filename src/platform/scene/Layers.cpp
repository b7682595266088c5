/*
 * Maps layer names to indices, indices to names, and a list of names to a bit mask, through one
 * fixed table.
 */
#include "platform/scene/Layers.h"

#include <array>

namespace esc::Layers {

namespace {
constexpr std::array<std::string_view, count> names = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Button", "Player", "Ground",
    "Props", "Projectile", "Trigger",
};
}  // namespace

int nameToLayer(std::string_view name) {
  // Table entries without a layer are empty, so an empty name would otherwise match one of them.
  if (name.empty()) return -1;
  for (int i = 0; i < count; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view layerToName(int layer) {
  return layer >= 0 && layer < count ? names[static_cast<std::size_t>(layer)] : std::string_view{};
}

std::uint32_t mask(std::initializer_list<std::string_view> layerNames) {
  std::uint32_t bits = 0;
  for (std::string_view name : layerNames) {
    // For "Water" (4) and "UI" (5) the result is 16 | 32 = 48.
    if (int layer = nameToLayer(name); layer >= 0) bits |= 1u << layer;
  }
  return bits;
}

}  // namespace esc::Layers

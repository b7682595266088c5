#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace esc {

// The physics and rendering layers by name. "Default" is layer 0.
namespace Layers {
constexpr int count = 32;
// -1 for a name that is not a layer.
int nameToLayer(std::string_view name);
std::string_view layerToName(int layer);
// A mask with the bits of the named layers; unknown names add nothing.
std::uint32_t mask(std::initializer_list<std::string_view> names);
}  // namespace Layers

}  // namespace esc

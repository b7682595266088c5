#pragma once

#include <array>

namespace esc {

template <class E>
struct EnumNames;

// The built-in shapes, each one unit across, centred on the object: the cube spans -0.5 to 0.5
// on every axis, the sphere has diameter 1, the capsule and the cylinder are 2 high and 1 wide
// (as the physics capsule of height 2), the plane is 10 by 10 on x and z, facing +y.
enum class MeshShape { cube, sphere, capsule, cylinder, plane };

template <>
struct EnumNames<MeshShape> {
  static constexpr std::array names{"cube", "sphere", "capsule", "cylinder", "plane"};
};

}  // namespace esc

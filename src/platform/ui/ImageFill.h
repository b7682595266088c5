#pragma once

#include <array>

namespace esc {

template <class E>
struct EnumNames;

// How an Image covers its rectangle: whole, or only the part that `fillAmount` says, as bars
// and round gauges show a value.
enum class ImageType { simple, filled };

// Which way a filled image grows: from its left (or, with fillOrigin 1, its right), from its
// bottom (or top), or round its centre from the top, clockwise unless fillClockwise is false.
enum class FillMethod { horizontal, vertical, radial360 };

template <>
struct EnumNames<ImageType> {
  static constexpr std::array names{"simple", "filled"};
};

template <>
struct EnumNames<FillMethod> {
  static constexpr std::array names{"horizontal", "vertical", "radial360"};
};

}  // namespace esc

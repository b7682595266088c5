#pragma once

#include <array>

namespace esc {

template <class E>
struct EnumNames;

// Where a label's lines sit in its rectangle: each line to the left, centre or right, the
// block of lines to the top, middle or bottom.
enum class TextAlignment { topLeft, top, topRight, left, center, right, bottomLeft, bottom, bottomRight };

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::array names{"topLeft", "top",        "topRight", "left",       "center",
                                    "right",   "bottomLeft", "bottom",   "bottomRight"};
};

// 0 for the left (top), 0.5 for the centre (middle), 1 for the right (bottom).
inline float horizontalShare(TextAlignment a) { return static_cast<float>(static_cast<int>(a) % 3) / 2; }
inline float verticalShare(TextAlignment a) { return static_cast<float>(static_cast<int>(a) / 3) / 2; }

}  // namespace esc

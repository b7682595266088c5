/*
 * A plain colour value, opaque white by default, with a few named constants.
 */
#pragma once

namespace esc {

// Red, green, blue and alpha, each 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  // Compares the channels exactly, without tolerance, so colours that differ only by rounding are
  // unequal.
  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace esc

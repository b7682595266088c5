#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace esc {

// One stretch of a label as it is displayed: either text in one colour, or an
// inline sprite (sprite >= 0, text empty).
struct TextRun {
  std::string text;
  Color color;
  bool hasColor = false;  // the colour comes from a <color> tag, not the label
  int sprite = -1;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits a label's text into runs. Understands <color=NAME>...</color> (nestable;
// a span left open runs to the end) and <sprite=N>. Anything else, including a
// tag that is not well formed or a </color> with no open span, is literal text.
// Runs in the same colour are merged; no run is empty.
std::vector<TextRun> parseRichText(std::string_view text, Color baseColor);

// A colour name (white, black, red, green, blue, yellow, grey/gray, cyan, magenta,
// orange, clear) or #RRGGBB / #RRGGBBAA, both case-insensitive.
std::optional<Color> parseColor(std::string_view nameOrHex);

// The visible characters of a label: tags removed, sprites dropped.
std::string plainText(std::string_view rich);

}  // namespace esc

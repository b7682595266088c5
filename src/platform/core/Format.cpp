/*
 * Turns a float into short text, settling NaN, infinities and zero before the general format.
 */
#include "platform/core/Format.h"

#include <cmath>
#include <cstdio>

namespace esc {

std::string formatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";  // also folds -0
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  std::string text = buffer;
  // 12345678 prints as 1.234568e+07 and becomes 1.234568E+07.
  if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text;
}

}  // namespace esc

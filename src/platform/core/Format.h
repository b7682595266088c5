#pragma once

#include <string>

namespace esc {

// The engine's default float formatting: at most 7 significant digits, no trailing zeros,
// no decimal point for whole values, '.' as separator; exponent form ("1.234568E+07") only
// where fixed notation would need more digits than that.
std::string formatFloat(float value);

}  // namespace esc

#pragma once

#include "platform/reflect/Json.h"

#include <string>

namespace esc {

// A value as the scenario runner prints it: numbers with the engine's float formatting.
std::string formatJson(const Json& value);

// Whether `found` equals `expected`: numbers within the engine's float tolerance, arrays
// element by element, objects on the fields that `expected` names.
bool jsonMatches(const Json& found, const Json& expected);

// Whether `expected` has a number that no float can hold where `found` holds a float (the value
// itself, or an element or member): such an expectation could never be met, so it is refused.
bool numberPastFloatRange(const Json& found, const Json& expected);

}  // namespace esc

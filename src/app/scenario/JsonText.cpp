/*
 * Prints, compares and range-checks Json values for the scenario handlers, walking arrays and
 * objects recursively. Callers that deal with floats ask numberPastFloatRange first and
 * jsonMatches second, then print both sides with formatJson.
 */
#include "app/scenario/JsonText.h"

#include "platform/core/Format.h"
#include "platform/reflect/Codec.h"

namespace esc {

std::string formatJson(const Json& value) {
  switch (value.type()) {
    // Only floating-point numbers take this path; integers fall to the default branch and keep all
    // their digits.
    case Json::value_t::number_float:
      return formatFloat(value.get<float>());
    case Json::value_t::array: {
      std::string out = "[";
      for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + formatJson(value[i]);
      return out + "]";
    }
    case Json::value_t::object: {
      std::string out = "{";
      bool first = true;
      for (const auto& [key, element] : value.items()) {
        out += (first ? "" : ", ") + Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": " + formatJson(element);
        first = false;
      }
      return out + "}";
    }
    default:
      return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

// Two numbers match across kinds, so 1 meets 1.0. Object matching is one-sided: {"a": 1, "b": 2}
// meets {"a": 1}, but not the other way round.
bool jsonMatches(const Json& found, const Json& expected) {
  if (found.is_number() && expected.is_number()) return approxEqual(found.get<double>(), expected.get<double>());
  if (found.is_array() && expected.is_array()) {
    if (found.size() != expected.size()) return false;
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (!jsonMatches(found[i], expected[i])) return false;
    }
    return true;
  }
  if (found.is_object() && expected.is_object()) {
    for (const auto& [key, element] : expected.items()) {
      if (!found.contains(key) || !jsonMatches(found[key], element)) return false;
    }
    return true;
  }
  return found == expected;
}

bool numberPastFloatRange(const Json& found, const Json& expected) {
  if (found.is_number_float() && expected.is_number()) return !fitsIn<float>(expected.get<double>());
  if (found.is_array() && expected.is_array()) {
    // Stops at the shorter array; a difference in length is left for jsonMatches to report.
    for (std::size_t i = 0; i < found.size() && i < expected.size(); ++i) {
      if (numberPastFloatRange(found[i], expected[i])) return true;
    }
  }
  if (found.is_object() && expected.is_object()) {
    for (const auto& [key, element] : expected.items()) {
      if (found.contains(key) && numberPastFloatRange(found[key], element)) return true;
    }
  }
  return false;
}

}  // namespace esc

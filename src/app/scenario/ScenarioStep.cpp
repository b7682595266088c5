/*
 * Turns the tokens of one scenario line into typed values and looks up the scene objects they
 * name. The readers of a single token go through token(), which checks the index; those for
 * numbers and vectors go on through value(), which parses the raw text as JSON within limits. Text
 * that does not fit ends in stop(), which throws, so the code after a failed check can rely on it.
 * A lookup that misses throws Missing instead.
 */
#include "app/scenario/ScenarioStep.h"

#include "platform/json/JsonPrint.h"
#include "platform/json/SafeJson.h"
#include "platform/reflect/Codec.h"

#include <limits>
#include <ostream>

namespace esc {

void ScenarioStep::stop(const std::string& message) const {
  throw Stop{run.file().string() + ":" + std::to_string(line.number) + ": " + message};
}

void ScenarioStep::warn(const std::string& message) const {
  run.errors() << run.file().string() << ":" << line.number << ": warning: " << message << std::endl;
}

void ScenarioStep::tokens(std::size_t count) const {
  // The command's own word is token 0, so the message counts one less on both sides: tokens(3) on
  // a line of two tokens reports 2 expected and 1 found.
  if (line.tokens.size() != count) {
    stop("expected " + std::to_string(count - 1) + " arguments, found " + std::to_string(line.tokens.size() - 1));
  }
}

const Token& ScenarioStep::token(std::size_t index) const {
  if (index >= line.tokens.size()) stop("missing argument " + std::to_string(index));
  return line.tokens[index];
}

Json ScenarioStep::value(std::size_t index) const {
  const Token& t = token(index);
  Result<Json> parsed = parseJsonSafely(t.raw, kScenarioValueLimits);
  if (!parsed) stop("not a value: " + shortenedForMessage(t.raw) + " (" + parsed.error() + ")");
  return std::move(parsed).value();
}

float ScenarioStep::number(std::size_t index) const {
  const Json v = value(index);
  if (!v.is_number()) stop("expected a number, not " + shortenedForMessage(token(index).raw));
  // Tested as a double before it is narrowed: 1e39 is a valid JSON number but lies beyond the
  // largest float, about 3.4e38.
  if (!fitsIn<float>(v.get<double>())) stop(shortenedForMessage(token(index).raw) + " is out of the float range");
  return v.get<float>();
}

std::int64_t ScenarioStep::whole(std::size_t index, std::int64_t lowest, std::int64_t highest) const {
  const Json v = value(index);
  const std::string shown = shortenedForMessage(token(index).raw);
  if (!v.is_number_integer()) stop("expected a whole number, not " + shown);
  // A number held as unsigned is compared as unsigned, so 9223372036854775808 is refused instead
  // of wrapping to a negative value.
  const bool inRange = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                                              : v.get<std::int64_t>() >= lowest && v.get<std::int64_t>() <= highest;
  if (!inRange) {
    stop(word(0) + ": " + shown + " is out of the range " + std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return v.get<std::int64_t>();
}

int ScenarioStep::integer(std::size_t index) const {
  return static_cast<int>(whole(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool ScenarioStep::flag(std::size_t index) const {
  const std::string& text = word(index);
  if (text != "true" && text != "false") stop("expected true or false, not " + shortenedForMessage(text));
  return text == "true";
}

glm::vec3 ScenarioStep::vector(std::size_t index) const {
  const Json v = value(index);
  if (Codec<glm::vec3>::match(v) == noMatch) stop("expected [x, y, z], not " + shortenedForMessage(token(index).raw));
  float xyz[3];
  if (!readFloats(v, xyz, 3)) stop(shortenedForMessage(token(index).raw) + " is out of the float range");
  return {xyz[0], xyz[1], xyz[2]};
}

std::pair<std::string, std::string> ScenarioStep::member(std::size_t index) const {
  const std::string& text = word(index);
  const std::size_t dot = text.find('.');
  // The split is at the first dot, so "A.b.c" gives "A" and "b.c", while ".b" and "A." are refused
  // because one side is empty.
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) stop("expected Type.member, not " + shortenedForMessage(text));
  return {text.substr(0, dot), text.substr(dot + 1)};
}

GameObject& ScenarioStep::object(std::size_t index) const { return found(driver().find(word(index))); }

Component& ScenarioStep::component(GameObject& on, const std::string& typeName) const {
  // A type name that cannot be resolved stops the run even in an expectation; only a component
  // absent from the object counts as Missing.
  return found(driver().component(on, check(driver().componentType(typeName))));
}

}  // namespace esc

#include "app/scenario/ScenarioStep.h"

#include "platform/reflect/Codec.h"

namespace esc {

void ScenarioStep::stop(const std::string& message) const {
  throw Stop{run.file().string() + ":" + std::to_string(line.number) + ": " + message};
}

void ScenarioStep::fail(const DriverError& error) const {
  if (error.kind == DriverError::Kind::Missing) throw Missing{error.message};
  stop(error.message);
}

void ScenarioStep::tokens(std::size_t count) const {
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
  try {
    return Json::parse(t.raw);
  } catch (const Json::parse_error&) {
    stop("not a value: " + t.raw);
  }
}

float ScenarioStep::number(std::size_t index) const {
  const Json v = value(index);
  if (!v.is_number()) stop("expected a number, not " + token(index).raw);
  return v.get<float>();
}

int ScenarioStep::integer(std::size_t index) const {
  const Json v = value(index);
  if (!v.is_number_integer()) stop("expected a whole number, not " + token(index).raw);
  return v.get<int>();
}

bool ScenarioStep::flag(std::size_t index) const {
  const std::string& text = word(index);
  if (text != "true" && text != "false") stop("expected true or false, not " + text);
  return text == "true";
}

glm::vec3 ScenarioStep::vector(std::size_t index) const {
  const Json v = value(index);
  if (Codec<glm::vec3>::match(v) == noMatch) stop("expected [x, y, z], not " + token(index).raw);
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::pair<std::string, std::string> ScenarioStep::member(std::size_t index) const {
  const std::string& text = word(index);
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) stop("expected Type.member, not " + text);
  return {text.substr(0, dot), text.substr(dot + 1)};
}

GameObject& ScenarioStep::object(std::size_t index) const { return check(driver().find(word(index))); }

Component& ScenarioStep::component(GameObject& on, const std::string& typeName) const {
  return check(driver().component(on, typeName));
}

}  // namespace esc

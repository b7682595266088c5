#pragma once

#include "app/driver/SceneDriver.h"
#include "app/scenario/ScenarioLine.h"
#include "app/scenario/ScenarioRun.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace esc {

// One line being run, with the readers that its command uses on its tokens. Each reader stops
// the run with a clear message when a token is off.
class ScenarioStep {
public:
  // Thrown to stop the run; carries the whole message, file and line included.
  struct Stop {
    std::string message;
  };
  // An object, component or field that the line names is not there: an expectation fails on
  // it, any other command stops.
  struct Missing {
    std::string message;
  };

  ScenarioStep(ScenarioRun& scenario, const ScenarioLine& current) : run(scenario), line(current) {}

  Engine& engine() const { return run.engine(); }
  Host& host() const { return run.host(); }
  const SceneDriver& driver() const { return run.driver(); }

  [[noreturn]] void stop(const std::string& message) const;
  // A diagnostic that does not stop the run, on standard error with this line's place.
  void warn(const std::string& message) const;
  // Counts this line's expectation.
  void expect(bool passed, const std::string& expected, const std::string& found) const {
    run.expectation(line, passed, expected, found);
  }
  // What a lookup found; when it missed, an expectation fails and any other command stops.
  template <class T>
  T found(Result<T>&& result) const {
    if (!result) throw Missing{result.error()};
    return unwrap(std::move(result));
  }
  // What a request gave; when it could not be made, the run stops.
  template <class T>
  T check(Result<T>&& result) const {
    if (!result) stop(result.error());
    return unwrap(std::move(result));
  }
  void check(const Status& status) const {
    if (!status) stop(status.error());
  }

  // The line has exactly `count` tokens, the command's own word included.
  void tokens(std::size_t count) const;
  const Token& token(std::size_t index) const;
  const std::string& word(std::size_t index) const { return token(index).text; }
  Json value(std::size_t index) const;
  float number(std::size_t index) const;
  // A whole number within 32 bits; whole() within the bounds given. Out of range stops the run.
  int integer(std::size_t index) const;
  std::int64_t whole(std::size_t index, std::int64_t lowest, std::int64_t highest) const;
  bool flag(std::size_t index) const;
  glm::vec3 vector(std::size_t index) const;
  // "Type.member" split in two.
  std::pair<std::string, std::string> member(std::size_t index) const;
  GameObject& object(std::size_t index) const;
  Component& component(GameObject& on, const std::string& typeName) const;
  template <class T>
  T& component(std::size_t objectIndex) const {
    return found(driver().component<T>(object(objectIndex)));
  }

  ScenarioRun& run;
  const ScenarioLine& line;

private:
  template <class T>
  static T unwrap(Result<T>&& result) {
    if constexpr (std::is_reference_v<T>) {
      return *result;
    } else {
      return std::move(*result);
    }
  }
};

}  // namespace esc

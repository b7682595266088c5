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
  // Counts this line's expectation.
  void expect(bool passed, const std::string& expected, const std::string& found) const {
    run.expectation(line, passed, expected, found);
  }
  // The value itself, or the run stops (Misuse) or the expectation fails (Missing).
  template <class T>
  T check(DriverResult<T>&& result) const {
    if (!result) fail(result.error());
    if constexpr (std::is_reference_v<T>) {
      return result.value();
    } else if constexpr (!std::is_void_v<T>) {
      return std::move(result.value());
    }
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
    return check(driver().component<T>(object(objectIndex)));
  }

  ScenarioRun& run;
  const ScenarioLine& line;

private:
  [[noreturn]] void fail(const DriverError& error) const;
};

}  // namespace esc

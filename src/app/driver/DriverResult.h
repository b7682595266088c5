#pragma once

#include <cassert>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace esc {

// Why the scene driver could not do what it was asked.
struct DriverError {
  enum class Kind {
    Missing,  // the object, component or field named is not there
    Misuse,   // the request itself is wrong: an unknown type, a read-only field, a refused value
  };
  Kind kind = Kind::Misuse;
  std::string message;
};

// A value or the reason there is none. References are held as references, never copied.
template <class T>
class [[nodiscard]] DriverResult {
  using Stored = std::conditional_t<std::is_reference_v<T>, std::reference_wrapper<std::remove_reference_t<T>>, T>;

public:
  DriverResult(T value) : state_(std::in_place_index<0>, std::forward<T>(value)) {}
  DriverResult(DriverError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  std::remove_reference_t<T>& value() {
    assert(ok());
    return std::get<0>(state_);
  }
  const std::remove_reference_t<T>& value() const {
    assert(ok());
    return std::get<0>(state_);
  }
  std::remove_reference_t<T>& operator*() { return value(); }
  const std::remove_reference_t<T>& operator*() const { return value(); }
  std::remove_reference_t<T>* operator->() { return &value(); }
  const std::remove_reference_t<T>* operator->() const { return &value(); }

  const DriverError& error() const {
    assert(!ok());
    return std::get<1>(state_);
  }

private:
  std::variant<Stored, DriverError> state_;
};

template <>
class [[nodiscard]] DriverResult<void> {
public:
  DriverResult() = default;
  DriverResult(DriverError error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const DriverError& error() const {
    assert(failed_);
    return error_;
  }

private:
  DriverError error_;
  bool failed_ = false;
};

inline DriverError missing(std::string message) { return {DriverError::Kind::Missing, std::move(message)}; }
inline DriverError misuse(std::string message) { return {DriverError::Kind::Misuse, std::move(message)}; }

}  // namespace esc

#pragma once

#include "platform/core/Invariant.h"

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

namespace esc {

// Why something failed, in words fit for a log line.
struct Error {
  std::string text;
};

// What an operation that can fail and gives nothing back returns: success, or why not.
// Marked [[nodiscard]], so an ignored failure is a compiler warning.
//   Status save() { if (!open) return Error{"not open"}; ...; return {}; }
class [[nodiscard]] Status {
public:
  Status() = default;
  Status(Error error) : error_(std::move(error.text)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Empty on success.
  const std::string& error() const { return error_; }

private:
  std::string error_;
  bool failed_ = false;
};

// A value, or why there is none.
//   Result<Json> parse(std::string_view text);
//   if (Result<Json> parsed = parse(text)) use(*parsed); else log.error(parsed.error());
template <class T>
concept ResultValue = std::default_initializable<T> || std::is_lvalue_reference_v<T>;

template <ResultValue T>
class [[nodiscard]] Result {
public:
  Result(T value) : value_(std::move(value)) {}
  Result(Error error) : error_(std::move(error.text)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Empty on success.
  const std::string& error() const { return error_; }
  Status status() const { return failed_ ? Status(Error{error_}) : Status(); }

  // Asking a failed result for its value is a programming error; the release build then
  // gets a default-made value rather than undefined behaviour.
  T& value() & {
    invariant(ok());
    return value_;
  }
  const T& value() const& {
    invariant(ok());
    return value_;
  }
  T&& value() && {
    invariant(ok());
    return std::move(value_);
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  T valueOr(T fallback) const& { return failed_ ? std::move(fallback) : value_; }
  T valueOr(T fallback) && { return failed_ ? std::move(fallback) : std::move(value_); }

private:
  T value_{};
  std::string error_;
  bool failed_ = false;
};

// Something found that lives elsewhere, or why it was not found.
//   Result<GameObject&> find(std::string_view path);
//   if (Result<GameObject&> found = find(path)) found->setActive(false);
// There is no default to fall back on, so the value may only be asked for after a check.
template <class T>
class [[nodiscard]] Result<T&> {
public:
  Result(T& value) : value_(&value) {}
  Result(Error error) : error_(std::move(error.text)) {}

  bool ok() const { return value_ != nullptr; }
  explicit operator bool() const { return ok(); }
  // Empty on success.
  const std::string& error() const { return error_; }
  Status status() const { return ok() ? Status() : Status(Error{error_}); }

  T& value() const {
    invariant(ok());
    return *value_;
  }
  T& operator*() const { return value(); }
  T* operator->() const { return &value(); }

private:
  T* value_ = nullptr;
  std::string error_;
};

}  // namespace esc

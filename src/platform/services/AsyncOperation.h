#pragma once

#include <string>

namespace esc {

// The outcome of a service call that ends later; a routine polls done() once a frame.
class AsyncOperation {
public:
  enum class State { Pending, Succeeded, Failed };

  State state() const { return state_; }
  bool done() const { return state_ != State::Pending; }
  bool failed() const { return state_ == State::Failed; }
  const std::string& error() const { return error_; }

  void succeed() { state_ = State::Succeeded; }
  void fail(std::string error) {
    state_ = State::Failed;
    error_ = std::move(error);
  }

private:
  State state_ = State::Pending;
  std::string error_;
};

}  // namespace esc

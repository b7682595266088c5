#pragma once

#include <functional>
#include <utility>

namespace esc {

// Process-wide game state that lives in static fields (single instances, pacing counters,
// first-run flags). Each one registers here, so that a test or a scenario can put the whole
// process back to its starting state with one call.
class Statics {
public:
  static void registerReset(std::function<void()> reset);
  static void resetAll();
};

// A static field with a starting value that `Statics::resetAll` restores.
template <class T>
class Static {
public:
  explicit Static(T initial) : initial_(initial), value_(initial) {
    Statics::registerReset([this] { value_ = initial_; });
  }

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  Static& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }
  T& get() { return value_; }

private:
  T initial_;
  T value_;
};

}  // namespace esc

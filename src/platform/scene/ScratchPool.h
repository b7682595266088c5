#pragma once

#include <utility>
#include <vector>

namespace esc {

// Vectors lent for the length of one operation and given back with their capacity, so that work
// done every frame stops allocating once it has run a few times. Each loan is a vector of its
// own: an operation that runs again from inside a hook it called gets another one.
template <class T>
class ScratchPool {
public:
  class Loan {
  public:
    explicit Loan(ScratchPool& pool) : pool_(pool), items_(pool.take()) {}
    ~Loan() { pool_.give(std::move(items_)); }
    Loan(const Loan&) = delete;
    Loan& operator=(const Loan&) = delete;

    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }

  private:
    ScratchPool& pool_;
    std::vector<T> items_;
  };

  Loan borrow() { return Loan(*this); }

private:
  std::vector<T> take() {
    if (free_.empty()) return {};
    std::vector<T> items = std::move(free_.back());
    free_.pop_back();
    return items;
  }
  void give(std::vector<T>&& items) {
    items.clear();
    free_.push_back(std::move(items));
  }

  std::vector<std::vector<T>> free_;
};

}  // namespace esc

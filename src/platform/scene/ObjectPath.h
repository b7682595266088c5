#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>
#include <vector>

namespace esc {

// One step of an object path: a name, and which of the siblings of that name it means.
// "TaskRow[1]" is the second sibling named "TaskRow" (counting from 0, so "TaskRow[0]" is
// "TaskRow"); an object whose own name is "TaskRow[1]" still matches it first.
struct PathStep {
  std::string_view name;
  std::size_t index = 0;
};

inline PathStep parsePathStep(std::string_view step) {
  if (step.size() < 4 || step.back() != ']') return {step, 0};
  const std::size_t open = step.rfind('[');
  if (open == std::string_view::npos || open == 0 || open + 2 > step.size() - 1) return {step, 0};
  std::size_t index = 0;
  const char* first = step.data() + open + 1;
  const char* last = step.data() + step.size() - 1;
  const auto [end, failure] = std::from_chars(first, last, index);
  if (failure != std::errc() || end != last) return {step, 0};
  return {step.substr(0, open), index};
}

// The sibling that `step` names, in sibling order, or null.
template <class Siblings, class NameOf>
typename Siblings::value_type pickPathStep(const Siblings& siblings, std::string_view step, NameOf nameOf) {
  for (auto* sibling : siblings) {
    if (nameOf(*sibling) == step) return sibling;
  }
  const PathStep wanted = parsePathStep(step);
  if (wanted.name.size() == step.size()) return nullptr;
  std::size_t seen = 0;
  for (auto* sibling : siblings) {
    if (nameOf(*sibling) == wanted.name && seen++ == wanted.index) return sibling;
  }
  return nullptr;
}

}  // namespace esc

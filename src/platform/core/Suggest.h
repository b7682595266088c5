#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace esc {

// The known names closest to a misspelt one: those within a few edits (case, a swapped pair,
// a missing or extra letter), best first, at most three. Empty when nothing is close.
std::vector<std::string> closestNames(std::string_view wrong, const std::vector<std::string_view>& known);

// " (did you mean \"A\" or \"B\"?)" for the closest names, or "" when nothing is close.
std::string didYouMean(std::string_view wrong, const std::vector<std::string_view>& known);

}  // namespace esc

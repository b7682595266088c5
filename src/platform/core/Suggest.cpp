#include "platform/core/Suggest.h"

#include "platform/json/JsonPrint.h"

#include <algorithm>
#include <cctype>

namespace esc {

namespace {

char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits between the two names with a swap of neighbours counted as one edit (optimal string
// alignment); a change of case alone costs nothing, so "textlabel" finds "TextLabel".
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

constexpr std::size_t kMaxSuggestions = 3;
// Longer than this, a name is no misspelling worth a comparison with every known one.
constexpr std::size_t kMaxComparedChars = 100;

}  // namespace

std::vector<std::string> closestNames(std::string_view wrong, const std::vector<std::string_view>& known) {
  if (wrong.empty() || wrong.size() > kMaxComparedChars) return {};
  // A third of the name may be wrong, and always one letter.
  const std::size_t allowed = std::max<std::size_t>(1, wrong.size() / 3);
  std::vector<std::pair<std::size_t, std::string_view>> near;
  for (std::string_view name : known) {
    if (name.size() > kMaxComparedChars || name == wrong) continue;
    const std::size_t distance = editDistance(wrong, name);
    if (distance <= allowed) near.emplace_back(distance, name);
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> names;
  for (const auto& [distance, name] : near) {
    if (names.size() == kMaxSuggestions) break;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  }
  return names;
}

std::string didYouMean(std::string_view wrong, const std::vector<std::string_view>& known) {
  const std::vector<std::string> names = closestNames(wrong, known);
  if (names.empty()) return "";
  std::string text = " (did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += quotedForMessage(names[i]);
  }
  return text + "?)";
}

}  // namespace esc

/*
 * Turns counts into label text and writes one text to a list of labels, shared by the level's
 * counters and the main menu.
 */
#include "game/CountLabels.h"

#include "platform/ui/TextLabel.h"

namespace esc {

namespace {

// 9998 still prints as a number.
constexpr int unlimitedLives = 9999;

}  // namespace

std::string livesText(int count, std::string_view unlimitedWord) {
  return count >= unlimitedLives ? std::string(unlimitedWord) : std::to_string(count);
}

void showOnLabels(const std::vector<Ref<TextLabel>>& labels, const std::string& text) {
  for (const Ref<TextLabel>& label : labels) {
    if (TextLabel* shown = label.get()) shown->setText(text);
  }
}

}  // namespace esc

#pragma once

#include "platform/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace esc {

class TextLabel;

// What a lives label shows: the count in plain decimal, or `unlimitedWord` from 9999 up.
std::string livesText(int count, std::string_view unlimitedWord);
// Writes `text` to every label of the list in order, skipping entries that are unset or gone.
void showOnLabels(const std::vector<Ref<TextLabel>>& labels, const std::string& text);

}  // namespace esc

#pragma once

#include "platform/reflect/Json.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace esc {

// Values from files and the network end up in messages: these never throw on text that is not
// UTF-8 (such bytes print as U+FFFD) and never print more than about `maxChars` characters.
inline constexpr std::size_t kMessageValueChars = 200;

// `text` as a JSON string, quotes included.
std::string quotedForMessage(std::string_view text, std::size_t maxChars = kMessageValueChars);

// `value` as compact JSON.
std::string valueForMessage(const Json& value, std::size_t maxChars = kMessageValueChars);

// Cuts `text` to at most `maxChars` bytes on a character boundary, marking the cut with "...".
std::string shortenedForMessage(std::string text, std::size_t maxChars = kMessageValueChars);

}  // namespace esc

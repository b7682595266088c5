#include "platform/json/JsonPrint.h"

namespace esc {

std::string shortenedForMessage(std::string text, std::size_t maxChars) {
  if (text.size() <= maxChars) return text;
  std::size_t cut = maxChars;
  // Back off continuation bytes, so the cut never splits a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text + "...";
}

std::string quotedForMessage(std::string_view text, std::size_t maxChars) {
  // Only the start is ever shown: a huge string is not copied whole.
  const std::string_view head = text.substr(0, maxChars + 4);
  std::string quoted = Json(std::string(head)).dump(-1, ' ', false, Json::error_handler_t::replace);
  if (head.size() == text.size() && quoted.size() <= maxChars) return quoted;
  quoted.pop_back();  // the closing quote goes after the mark
  return shortenedForMessage(std::move(quoted), maxChars) + "\"";
}

std::string valueForMessage(const Json& value, std::size_t maxChars) {
  return shortenedForMessage(value.dump(-1, ' ', false, Json::error_handler_t::replace), maxChars);
}

}  // namespace esc

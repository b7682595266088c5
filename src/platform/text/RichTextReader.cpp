/*
 * Splits rich text into literal slices and tags. next looks for a '<' and asks readTag whether a
 * well-formed tag begins there; if not, the character stays part of the literal text. readTag
 * changes no reader state, so a tag that follows text can be read twice: once to find where the
 * text ends, and again to be handed out.
 */
#include "platform/text/RichTextReader.h"

#include <charconv>
#include <optional>

#include "platform/text/RichText.h"

namespace esc {

namespace {

constexpr std::string_view kColorOpen = "color=";
constexpr std::string_view kColorClose = "/color";
constexpr std::string_view kSprite = "sprite=";

std::optional<int> parseSpriteIndex(std::string_view digits) {
  // from_chars would take a minus sign; a sprite index never has one.
  if (digits.empty() || digits.front() == '-') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Both checks are needed: a number too large for int sets the error, while "3x" parses as 3
  // without one but stops before the end.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

bool RichTextReader::next(RichToken& token) {
  if (pos_ >= text_.size()) return false;

  const std::size_t start = pos_;
  std::size_t search = pos_;
  while (true) {
    const std::size_t open = text_.find('<', search);
    if (open == std::string_view::npos) {
      pos_ = text_.size();
      break;
    }
    RichToken tag;
    const std::size_t length = readTag(open, tag);
    if (length == 0) {
      // Only the '<' is skipped, as a real tag may start before the next '>'. In "a<b<color=red>"
      // the first '<' is rejected, the second opens a span, and "a<b" is the literal text.
      search = open + 1;
      continue;
    }
    if (open > start) {
      // Hand out the literal text first; the tag is read again on the next call.
      pos_ = open;
      break;
    }
    pos_ = open + length;
    // Spans are counted when the tag is handed out, not when it is read, or a tag with text before
    // it would count twice.
    if (tag.kind == RichToken::Kind::ColorOpen) ++openSpans_;
    if (tag.kind == RichToken::Kind::ColorClose) --openSpans_;
    token = tag;
    return true;
  }
  token = RichToken{};
  token.text = text_.substr(start, pos_ - start);
  return true;
}

std::size_t RichTextReader::readTag(std::size_t at, RichToken& token) const {
  const std::size_t close = text_.find('>', at + 1);
  if (close == std::string_view::npos) return 0;
  const std::string_view body = text_.substr(at + 1, close - at - 1);
  const std::size_t length = close - at + 1;

  if (body.starts_with(kColorOpen)) {
    const auto color = parseColor(body.substr(kColorOpen.size()));
    if (!color) return 0;
    token.kind = RichToken::Kind::ColorOpen;
    token.color = *color;
    return length;
  }
  if (body == kColorClose) {
    if (openSpans_ == 0) return 0;
    token.kind = RichToken::Kind::ColorClose;
    return length;
  }
  if (body.starts_with(kSprite)) {
    const auto index = parseSpriteIndex(body.substr(kSprite.size()));
    if (!index) return 0;
    token.kind = RichToken::Kind::Sprite;
    token.sprite = *index;
    return length;
  }
  return 0;
}

}  // namespace esc

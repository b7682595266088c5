/*
 * Turns label markup into runs or plain text, and colour names or hex digits into colours.
 * parseRichText and plainText both drain a RichTextReader, which decides what counts as a tag, so
 * they agree on which characters are visible. The reader in turn calls parseColor to check the
 * value of a color tag. A name that parseColor rejects therefore leaves its whole tag in the text
 * as literal characters.
 */
#include "platform/text/RichText.h"

#include <array>
#include <cctype>

#include "platform/text/RichTextReader.h"

namespace esc {

namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr std::array kNamedColors{
    NamedColor{"white", Color::white()},
    NamedColor{"black", Color::black()},
    NamedColor{"red", Color::red()},
    NamedColor{"green", Color::green()},
    NamedColor{"blue", Color::blue()},
    NamedColor{"yellow", Color::yellow()},
    NamedColor{"grey", {0.5f, 0.5f, 0.5f, 1}},
    NamedColor{"gray", {0.5f, 0.5f, 0.5f, 1}},
    NamedColor{"cyan", {0, 1, 1, 1}},
    NamedColor{"magenta", {1, 0, 1, 1}},
    NamedColor{"orange", {1, 0.64705882f, 0, 1}},
    NamedColor{"clear", Color::clear()},
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, so bytes above 0x7F have to go
    // through unsigned char where char is signed.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> parseHex(std::string_view digits) {
  // Besides fixing the format, this keeps the size even, which the loop relies on when it reads
  // digits[i + 1].
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  // Alpha starts at 1, so six digits give an opaque colour: "FF8000" becomes 1, 128/255 (about
  // 0.502), 0 and 1.
  std::array<float, 4> channels{0, 0, 0, 1};
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = hexDigit(digits[i]);
    const int low = hexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, Color baseColor) {
  std::vector<TextRun> runs;
  std::vector<Color> spans;
  RichTextReader reader(text);
  RichToken token;
  while (reader.next(token)) {
    switch (token.kind) {
      case RichToken::Kind::ColorOpen:
        spans.push_back(token.color);
        break;
      case RichToken::Kind::ColorClose:
        // The stack cannot be empty here: the reader hands out a ColorClose only while its own
        // count of open spans is above zero, and that count moves in step with this stack.
        spans.pop_back();
        break;
      case RichToken::Kind::Sprite:
        // A sprite carries the colour around it so that the renderer may tint it.
        runs.push_back({.text = {},
                        .color = spans.empty() ? baseColor : spans.back(),
                        .hasColor = !spans.empty(),
                        .sprite = token.sprite});
        break;
      case RichToken::Kind::Text: {
        const bool hasColor = !spans.empty();
        const Color color = hasColor ? spans.back() : baseColor;
        TextRun* last = runs.empty() ? nullptr : &runs.back();
        // Tags that change nothing do not split text: "a<color=red></color>b" gives the single run
        // "ab". hasColor is compared as well, so a red span inside a red label stays a run of its
        // own.
        if (last && last->sprite < 0 && last->hasColor == hasColor && last->color == color) {
          last->text += token.text;
        } else {
          runs.push_back({.text = std::string(token.text), .color = color, .hasColor = hasColor});
        }
        break;
      }
    }
  }
  return runs;
}

std::optional<Color> parseColor(std::string_view nameOrHex) {
  if (nameOrHex.starts_with('#')) return parseHex(nameOrHex.substr(1));
  for (const auto& named : kNamedColors) {
    if (equalsIgnoreCase(named.name, nameOrHex)) return named.color;
  }
  return std::nullopt;
}

std::string plainText(std::string_view rich) {
  std::string visible;
  RichTextReader reader(rich);
  RichToken token;
  while (reader.next(token)) {
    if (token.kind == RichToken::Kind::Text) visible += token.text;
  }
  return visible;
}

}  // namespace esc

/*
 * Finds where a JSON value starts by walking the text itself, because a parsed document no longer
 * holds positions. locateJson peels one token at a time off the pointer, and enter moves the one
 * scanner into that member or element, skipping the siblings before it. The scanner only goes
 * forward, so each token continues where the last one stopped; positionOf then turns the final
 * byte offset into a line and column.
 */
#include "platform/json/JsonLocate.h"

#include "platform/reflect/Json.h"

#include <charconv>

namespace esc {

namespace {

// Walks a well-formed document without building it.
class JsonScanner {
public:
  explicit JsonScanner(std::string_view text) : text_(text) {}

  std::size_t at() const { return i_; }
  char peek() {
    skipBlanks();
    return i_ < text_.size() ? text_[i_] : '\0';
  }
  bool take(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  // A string, its escapes decoded.
  bool string(std::string& out) {
    if (peek() != '"') return false;
    const std::size_t start = i_++;
    bool escaped = false;
    while (i_ < text_.size() && text_[i_] != '"') {
      // Steps over the escaped byte as well, so that an escaped quote does not end the string.
      if (text_[i_] == '\\') {
        escaped = true;
        ++i_;
      }
      ++i_;
    }
    if (i_ >= text_.size()) return false;
    ++i_;
    const std::string_view raw = text_.substr(start, i_ - start);
    if (!escaped) {
      out = std::string(raw.substr(1, raw.size() - 2));
      return true;
    }
    // Exceptions are off here: a bad escape yields a discarded value, which fails the is_string
    // check below.
    const Json decoded = Json::parse(raw, nullptr, false);
    if (!decoded.is_string()) return false;
    out = decoded.get<std::string>();
    return true;
  }
  // Skips one whole value, recursing into objects and arrays. Literals are not checked, so "nul"
  // passes as one; false means that no value or no expected delimiter was found.
  bool value() {
    const char c = peek();
    if (c == '"') {
      std::string ignored;
      return string(ignored);
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++i_;
      if (take(close)) return true;
      do {
        if (c == '{') {
          std::string ignored;
          if (!string(ignored) || !take(':')) return false;
        }
        if (!value()) return false;
      } while (take(','));
      return take(close);
    }
    // A number or a literal runs to the next delimiter.
    const std::size_t start = i_;
    while (i_ < text_.size() && std::string_view(",]} \t\r\n").find(text_[i_]) == std::string_view::npos) ++i_;
    return i_ > start;
  }

private:
  void skipBlanks() {
    while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\r' || text_[i_] == '\n')) ++i_;
  }

  std::string_view text_;
  std::size_t i_ = 0;
};

// Decodes in one pass from the left, so "~01" becomes "~1" and not "/": the pair "~0" is consumed
// before the "1" is read.
std::string unescapedToken(std::string_view token) {
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '~' && i + 1 < token.size()) {
      out += token[i + 1] == '1' ? '/' : '~';
      ++i;
    } else {
      out += token[i];
    }
  }
  return out;
}

// Moves the scanner to the start of the member or element `token` of the value it is at.
bool enter(JsonScanner& scanner, const std::string& token) {
  if (scanner.take('{')) {
    if (scanner.peek() == '}') return false;
    do {
      std::string key;
      if (!scanner.string(key) || !scanner.take(':')) return false;
      if (key == token) {
        // Steps over the blanks after the colon, so that at() gives the value's own first byte.
        // With duplicate keys the first one is taken.
        scanner.peek();
        return true;
      }
      if (!scanner.value()) return false;
    } while (scanner.take(','));
    return false;
  }
  if (scanner.take('[')) {
    std::size_t index = 0;
    const auto [end, failure] = std::from_chars(token.data(), token.data() + token.size(), index);
    // The whole token has to be an unsigned number: "1x", "-1" and an empty token name no element.
    if (failure != std::errc() || end != token.data() + token.size()) return false;
    if (scanner.peek() == ']') return false;
    // Each skipped element must be followed by a comma, so index 2 in [5,6] fails after the 6.
    for (std::size_t k = 0; k < index; ++k) {
      if (!scanner.value() || !scanner.take(',')) return false;
    }
    scanner.peek();
    return true;
  }
  return false;
}

TextPosition positionOf(std::string_view text, std::size_t byte) {
  TextPosition position;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++position.column;
    }
  }
  return position;
}

}  // namespace

std::optional<TextPosition> locateJson(std::string_view text, std::string_view pointer) {
  JsonScanner scanner(text);
  scanner.peek();
  while (!pointer.empty()) {
    if (pointer.front() != '/') return std::nullopt;
    pointer.remove_prefix(1);
    const std::size_t slash = pointer.find('/');
    if (!enter(scanner, unescapedToken(pointer.substr(0, slash)))) return std::nullopt;
    // The slash stays at the front, as the next round requires it there.
    pointer = slash == std::string_view::npos ? std::string_view{} : pointer.substr(slash);
  }
  return positionOf(text, scanner.at());
}

// The inverse of unescapedToken: "a/b~c" becomes "a~1b~0c". Going character by character keeps an
// inserted "~" from being escaped again.
std::string jsonPointerToken(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

}  // namespace esc

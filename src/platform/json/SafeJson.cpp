/*
 * Parses JSON text under a size and a nesting limit, and reports a failure as a message with an
 * optional line and column. parseJsonSafely checks the size first, then runs the library's SAX
 * parser into DepthLimitedBuilder, which forwards events to the library's own DOM builder and
 * counts open containers. Syntax errors arrive with a byte position; a depth failure has none, so
 * firstTooDeep scans the text again to find it.
 */
#include "platform/json/SafeJson.h"

#include <algorithm>

namespace esc {

namespace {

// Builds the value in one SAX pass and stops at the first level over the limit, so the value
// (whose destructor recurses per level) never holds more than the limit allows.
class DepthLimitedBuilder {
public:
  using Builder = nlohmann::detail::json_sax_dom_parser<Json>;
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // Keeps a reference to `result` through builder_, so the result must outlive this object.
  DepthLimitedBuilder(Json& result, int maxDepth) : builder_(result, false), maxDepth_(maxDepth) {}

  const std::string& error() const { return error_; }
  std::size_t failedAt() const { return failedAt_; }

  bool null() { return builder_.null(); }
  bool boolean(bool value) { return builder_.boolean(value); }
  bool number_integer(number_integer_t value) { return builder_.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) { return builder_.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) { return builder_.number_float(value, text); }
  bool string(string_t& value) { return builder_.string(value); }
  bool binary(binary_t& value) { return builder_.binary(value); }
  bool key(string_t& value) { return builder_.key(value); }
  // enter runs first, so a container over the limit never reaches the DOM builder; returning false
  // ends the parse.
  bool start_object(std::size_t size) { return enter() && builder_.start_object(size); }
  bool end_object() { return leave() && builder_.end_object(); }
  bool start_array(std::size_t size) { return enter() && builder_.start_array(size); }
  bool end_array() { return leave() && builder_.end_array(); }

  // A template because the parser reports more than one exception type, such as a syntax error or
  // a number out of range. The error is kept here instead of being forwarded to builder_.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception& failure) {
    failedAt_ = position;
    // what() starts with the library's "[json.exception.parse_error.101] " tag.
    const std::string_view text = failure.what();
    const std::size_t tagEnd = text.find("] ");
    error_ = std::string(tagEnd == std::string_view::npos ? text : text.substr(tagEnd + 2));
    return false;
  }

private:
  // Only containers count, not scalars: with a limit of 2, "[[1]]" passes and the third bracket of
  // "[[[" fails. failedAt_ stays npos, which is how parseJsonSafely recognises a depth failure.
  bool enter() {
    if (++depth_ <= maxDepth_) return true;
    error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }
  bool leave() {
    --depth_;
    return true;
  }

  Builder builder_;
  int maxDepth_;
  int depth_ = 0;
  std::string error_;
  std::size_t failedAt_ = std::string::npos;
};

Error failure(std::string error) { return Error{std::move(error)}; }

std::size_t lineAt(std::string_view text, std::size_t byte) {
  // A position past the end counts as the end.
  byte = std::min(byte, text.size());
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte), '\n'));
}

// Characters, not bytes, from the line's start; the library reports the byte after the fault.
std::size_t columnAt(std::string_view text, std::size_t byte) {
  byte = std::min(byte, text.size());
  // The search starts one byte before `byte`, so a newline at `byte` itself still belongs to the
  // line it ends. In "ab\ncd", byte 2 gives column 3 and byte 3 gives column 1.
  const std::size_t lineStart = text.rfind('\n', byte == 0 ? 0 : byte - 1);
  std::size_t column = 1;
  for (std::size_t i = lineStart == std::string_view::npos ? 0 : lineStart + 1; i < byte; ++i) {
    column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  }
  return column;
}

// The byte where the nesting first passes `maxDepth`: the SAX pass does not say where it stopped.
std::size_t firstTooDeep(std::string_view text, int maxDepth) {
  // Counts as enter does, but has to leave out brackets within strings. With a limit of 1,
  // {"a[":[1]} gives byte 6, the second real bracket. The parser has already accepted everything
  // before that byte, so the syntax needs no checking here.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

}  // namespace

Result<Json> parseJsonSafely(std::string_view text, const JsonLimits& limits, std::size_t* failedLine,
                             std::size_t* failedColumn) {
  // Refused before any parsing; failedLine and failedColumn are left untouched here, as they are
  // on success.
  if (text.size() > limits.maxBytes) {
    return failure("document of " + std::to_string(text.size()) + " bytes is over the " +
                   std::to_string(limits.maxBytes) + "-byte limit");
  }
  Json value;
  DepthLimitedBuilder builder(value, limits.maxDepth);
  if (!Json::sax_parse(text, &builder)) {
    // An npos from the builder means that the depth limit, not the syntax, stopped the parse.
    const std::size_t at =
        builder.failedAt() == std::string::npos ? firstTooDeep(text, limits.maxDepth) : builder.failedAt();
    if (failedLine) *failedLine = lineAt(text, at);
    // The library's position is just past the byte it stopped at.
    if (failedColumn) *failedColumn = columnAt(text, builder.failedAt() == std::string::npos || at == 0 ? at : at - 1);
    return failure(builder.error());
  }
  return value;
}

}  // namespace esc

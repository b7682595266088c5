#include "platform/json/SafeJson.h"

#include <algorithm>

namespace esc {

namespace {

// A SAX pass that builds nothing: it counts nesting and stops at the first level over the limit,
// before the real parse (whose values and destructor recurse per level) ever sees the document.
class DepthCheck final : public nlohmann::json_sax<Json> {
public:
  explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}

  const std::string& error() const { return error_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool key(string_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }

  std::size_t failedAt() const { return failedAt_; }

  bool parse_error(std::size_t position, const std::string&, const Json::exception& failure) override {
    failedAt_ = position;
    // what() starts with the library's "[json.exception.parse_error.101] " tag.
    const std::string_view text = failure.what();
    const std::size_t tagEnd = text.find("] ");
    error_ = std::string(tagEnd == std::string_view::npos ? text : text.substr(tagEnd + 2));
    return false;
  }

private:
  bool enter() {
    if (++depth_ <= maxDepth_) return true;
    error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }
  bool leave() {
    --depth_;
    return true;
  }

  int maxDepth_;
  int depth_ = 0;
  std::string error_;
  std::size_t failedAt_ = std::string::npos;
};

Error failure(std::string error) { return Error{std::move(error)}; }

std::size_t lineAt(std::string_view text, std::size_t byte) {
  byte = std::min(byte, text.size());
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte), '\n'));
}

// The byte where the nesting first passes `maxDepth`: the SAX pass does not say where it stopped.
std::size_t firstTooDeep(std::string_view text, int maxDepth) {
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

Result<Json> parseJsonSafely(std::string_view text, const JsonLimits& limits, std::size_t* failedLine) {
  if (text.size() > limits.maxBytes) {
    return failure("document of " + std::to_string(text.size()) + " bytes is over the " +
                   std::to_string(limits.maxBytes) + "-byte limit");
  }
  DepthCheck check(limits.maxDepth);
  if (!Json::sax_parse(text, &check)) {
    const std::size_t at = check.failedAt() == std::string::npos ? firstTooDeep(text, limits.maxDepth) : check.failedAt();
    if (failedLine) *failedLine = lineAt(text, at);
    return failure(check.error());
  }
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) return failure("not valid JSON");
  return value;
}

}  // namespace esc

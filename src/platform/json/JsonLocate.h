#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace esc {

// A place in a text, both counted from 1; the column counts characters, not bytes.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

// Where the value that the JSON pointer names ("/objects/0/components/1/fields/text") starts in
// the document `text`, so that an error found after parsing can point into the file. Nothing
// when the text does not hold it (or is not well-formed up to it).
std::optional<TextPosition> locateJson(std::string_view text, std::string_view pointer);

// `text` as one reference token of a JSON pointer: "~" and "/" escaped.
std::string jsonPointerToken(std::string_view text);

}  // namespace esc

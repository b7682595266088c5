#pragma once

#include <cstddef>
#include <string_view>

#include "platform/core/Color.h"

namespace esc {

struct RichToken {
  enum class Kind { Text, Sprite, ColorOpen, ColorClose };

  Kind kind = Kind::Text;
  std::string_view text;  // Kind::Text: a slice of the source, never empty
  int sprite = -1;        // Kind::Sprite
  Color color;            // Kind::ColorOpen
};

// Walks rich text tag by tag without allocating, for callers that only need
// to measure or draw. Text tokens are slices of the source text, which must
// outlive the reader.
class RichTextReader {
public:
  explicit RichTextReader(std::string_view text) : text_(text) {}

  // Fills `token` with the next token; false at the end of the text.
  bool next(RichToken& token);

private:
  // Reads a well-formed tag starting at `at` (a '<'); returns its length, or 0.
  std::size_t readTag(std::size_t at, RichToken& token) const;

  std::string_view text_;
  std::size_t pos_ = 0;
  int openSpans_ = 0;
};

}  // namespace esc

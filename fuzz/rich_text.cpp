// A label's rich text: tags, colours and sprites, through every reader of it.
#include "platform/text/RichText.h"
#include "platform/text/RichTextReader.h"
#include "platform/text/Utf8.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace esc;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const TextRun& run : parseRichText(text, Color{})) {
    if (run.text.empty() && run.sprite < 0) __builtin_trap();  // no run is empty
  }
  RichTextReader reader(text);
  RichToken token;
  std::size_t tokens = 0;
  while (reader.next(token)) {
    if (++tokens > size + 1) __builtin_trap();  // every token consumes input
  }
  const std::string plain = plainText(text);
  for (std::size_t pos = 0; pos < plain.size();) decodeUtf8(plain, pos);
  parseColor(text);
  return 0;
}

/*
 * Decodes one code point per call, taking the length from the lead byte and six more bits from
 * each continuation byte, and moves the position only once the outcome is known.
 */
#include "platform/text/Utf8.h"

namespace esc {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }

  // The lead byte gives the length, its payload bits, and the smallest code
  // point that honestly needs that length.
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
    smallest = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }

  // With pos inside the text the subtraction cannot wrap, and the loop below then stays within the
  // text.
  if (text.size() - pos < length) {
    ++pos;
    return kReplacementChar;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!isContinuation(byte)) {
      ++pos;
      return kReplacementChar;
    }
    // For the bytes E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (byte & 0x3F);
  }
  // The bytes C0 80 decode to 0, below the 0x80 that two bytes require, and so are refused here.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++pos;
    return kReplacementChar;
  }
  pos += length;
  return code;
}

}  // namespace esc

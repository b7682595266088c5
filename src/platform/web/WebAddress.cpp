/*
 * Measures a web address's leading http or https scheme, comparing its first characters without
 * regard to case.
 */
#include "platform/web/WebAddress.h"

#include <algorithm>

namespace esc {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
    return p == ((t >= 'A' && t <= 'Z') ? static_cast<char>(t - 'A' + 'a') : t);
  });
}

}  // namespace

std::size_t webSchemeLength(std::string_view url) {
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (startsIgnoringCase(url, scheme)) return scheme.size();
  }
  return 0;
}

}  // namespace esc

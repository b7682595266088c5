/*
 * Turns scenario text into lines of tokens in one forward pass. parseScenario moves a single index
 * through the text and counts lines beside it; readString and readValue advance that same index
 * past what they read and fill the token they are given. A token's text differs from its raw form
 * only for a quoted string. The first unclosed string or value ends the parse with an error, and
 * the lines read before it are dropped.
 */
#include "app/scenario/ScenarioLine.h"

namespace esc {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads a quoted string starting at text[i] == '"'; leaves i after the closing quote.
bool readString(const std::string& text, std::size_t& i, Token& token) {
  const std::size_t start = i++;
  while (i < text.size() && text[i] != '\n') {
    const char c = text[i];
    // A backslash never escapes the line break: an unclosed string stays on its own line.
    if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
      // The character after a backslash is taken as it is, so \n puts the letter n into text,
      // while raw keeps both characters.
      token.text += text[i + 1];
      i += 2;
      continue;
    }
    if (c == '"') {
      ++i;
      token.raw = text.substr(start, i - start);
      token.quoted = true;
      return true;
    }
    token.text += c;
    ++i;
  }
  return false;
}

// Reads a bracketed or braced value, strings inside it included, up to its matching close.
bool readValue(const std::string& text, std::size_t& i, Token& token) {
  const std::size_t start = i;
  int depth = 0;
  bool inString = false;
  while (i < text.size()) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character as well, so \" does not end the string and expose its
      // brackets to the depth count.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      // Both kinds of bracket share one count: [{"a": 1}] rises to 2, falls to 1 at } and ends at
      // ]. The kinds are not compared, so [1} ends here too.
      if (--depth == 0) {
        ++i;
        token.raw = token.text = text.substr(start, i - start);
        return true;
      }
    } else if (c == '\n' && depth == 0) {
      break;
    }
    ++i;
  }
  return false;
}

}  // namespace

Result<std::vector<ScenarioLine>> parseScenario(const std::string& text, int* failedLine) {
  auto fail = [&](int line, const char* what) {
    if (failedLine) *failedLine = line;
    return Error{what};
  };
  std::vector<ScenarioLine> lines;
  std::size_t i = 0;
  int number = 1;
  while (i < text.size()) {
    ScenarioLine line;
    line.number = number;
    const std::size_t lineStart = i;
    while (i < text.size() && text[i] != '\n') {
      if (isBlank(text[i])) {
        ++i;
        continue;
      }
      if (text[i] == '#') {
        while (i < text.size() && text[i] != '\n') ++i;
        break;
      }
      Token token;
      const int startLine = number;
      if (text[i] == '"') {
        if (!readString(text, i, token)) return fail(startLine, "a string is not closed");
      } else if (text[i] == '[' || text[i] == '{') {
        const std::size_t before = i;
        if (!readValue(text, i, token)) return fail(startLine, "a value is not closed");
        for (std::size_t k = before; k < i; ++k) number += text[k] == '\n';
      } else {
        // A bare word ends only at a blank or a newline: a#b is one token, and # starts a comment
        // only where a token could start.
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]) && text[i] != '\n') ++i;
        token.raw = token.text = text.substr(start, i - start);
      }
      line.tokens.push_back(std::move(token));
    }
    line.source = text.substr(lineStart, i - lineStart);
    // Blank and comment-only lines are left out, yet they still advance number, so reports match
    // the file.
    if (!line.tokens.empty()) lines.push_back(std::move(line));
    if (i < text.size()) ++i;  // the newline
    ++number;
  }
  return lines;
}

}  // namespace esc

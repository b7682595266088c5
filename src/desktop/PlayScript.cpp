/*
 * Reads a play script into actions ordered by frame. Each line holds a frame number, a verb and
 * the verb's words; the first bad line discards everything read so far and is reported with its
 * file and line number.
 */
#include "desktop/PlayScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace esc {

// The error is written only on failure, and a script with no actions also gives an empty list, so
// the caller must look at the error to tell them apart.
std::vector<PlayAction> readPlayScript(const std::filesystem::path& file, std::string& error) {
  std::vector<PlayAction> actions;
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot read the play script";
    return actions;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    PlayAction action;
    // Blank and comment-only lines fail here too and are skipped; the carriage return in the blank
    // test covers files with Windows line ends.
    if (!(words >> action.frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = file.string() + ":" + std::to_string(number) + ": a line starts with its frame number";
      return {};
    }
    words >> action.verb;
    for (std::string word; words >> word;) action.words.push_back(word);
    const bool known = action.verb == "key" || action.verb == "mouse" || action.verb == "capture" ||
                       action.verb == "quit";
    if (!known || action.frame < 0) {
      error = file.string() + ":" + std::to_string(number) + ": unknown action \"" + action.verb + "\"";
      return {};
    }
    actions.push_back(std::move(action));
  }
  // Stable, so actions of the same frame keep their order in the file.
  std::stable_sort(actions.begin(), actions.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  return actions;
}

}  // namespace esc

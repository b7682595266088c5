/*
 * Turns a script's text into a list of actions ordered by frame. A line loses its # comment, then
 * yields a frame number, a verb and the remaining words, which are stored unchecked. The first bad
 * line ends the read with an error, so a caller gets the whole script or none of it.
 */
#include "play/PlayScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace esc {

Result<std::vector<PlayAction>> readPlayScript(const std::filesystem::path& file) {
  std::vector<PlayAction> actions;
  std::ifstream in(file);
  if (!in) {
    return Error{file.string() + ": cannot read the play script"};
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    PlayAction action;
    // This fails on blank and comment-only lines too; they are told from bad ones by having only
    // whitespace left.
    if (!(words >> action.frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      return Error{file.string() + ":" + std::to_string(number) + ": a line starts with its frame number"};
    }
    words >> action.verb;
    for (std::string word; words >> word;) action.words.push_back(word);
    const bool known = action.verb == "key" || action.verb == "mouse" || action.verb == "touch" ||
                       action.verb == "capture" || action.verb == "quit";
    if (!known || action.frame < 0) {
      return Error{file.string() + ":" + std::to_string(number) + ": unknown action \"" + action.verb + "\""};
    }
    actions.push_back(std::move(action));
  }
  // Stable, so actions of one frame keep their order in the script, such as a press before its
  // release.
  std::stable_sort(actions.begin(), actions.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  return actions;
}

}  // namespace esc

/*
 * Turns the settings file into a GameSettings and hands that to the host's services.
 * loadGameSettings reads the text and passes it to parseGameSettings, which starts from empty
 * settings and fills in what is usable, so problems show up as log lines rather than as a failed
 * call. applyGameSettings is a separate step, which lets settings be parsed without a host.
 */
#include "app/GameSettings.h"

#include "app/GameFiles.h"
#include "platform/core/TextFile.h"
#include "platform/json/SafeJson.h"
#include "platform/host/Host.h"
#include "platform/services/RemoteConfigService.h"

#include <cstdlib>

namespace esc {

namespace {

// An absent member and one that is not a string both give an empty string, so callers need only
// one test for "not set".
std::string stringMember(const Json& object, const char* name) {
  auto member = object.find(name);
  return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

void readLeaderboards(const Json& list, GameSettings& settings, Log& log, const std::string& where) {
  for (const Json& entry : list) {
    const std::string name = entry.is_object() ? stringMember(entry, "name") : std::string();
    const std::string order = entry.is_object() ? stringMember(entry, "order") : std::string();
    // The order must match exactly. An entry that is not an object arrives here with both strings
    // empty and is reported by the same message.
    if (name.empty() || (order != "higherIsBetter" && order != "lowerIsBetter")) {
      log.error(where + ": a leaderboard needs a \"name\" and an \"order\" of higherIsBetter or lowerIsBetter");
      continue;
    }
    const std::string title = stringMember(entry, "title");
    // A board without a title shows its name instead.
    settings.leaderboards.push_back(
        {name, title.empty() ? name : title, order == "higherIsBetter" ? ScoreOrder::HigherIsBetter : ScoreOrder::LowerIsBetter});
  }
}

}  // namespace

std::filesystem::path shippedSettingsFile() { return gameFiles().settings; }

GameSettings loadGameSettings(const std::filesystem::path& file, Log& log) {
  const std::string where = "Settings " + file.string();
  const Result<std::string> text = readTextFile(file, JsonLimits{}.maxBytes);
  if (!text) {
    log.error(where + ": " + text.error() + "; running offline with no leaderboards");
    return {};
  }
  return parseGameSettings(*text, where, log);
}

GameSettings parseGameSettings(std::string_view text, const std::string& where, Log& log) {
  GameSettings settings;
  std::size_t failedLine = 0;
  const Result<Json> parsed = parseJsonSafely(text, {}, &failedLine);
  if (!parsed || !parsed->is_object()) {
    // Only a parse failure has a line to name, as in "where:7: not a JSON object". Well-formed
    // JSON of another kind, such as a list, is logged without one.
    const std::string at = parsed ? std::string() : ":" + std::to_string(failedLine);
    log.error(where + at + ": not a JSON object" + (parsed ? std::string() : ": " + parsed.error()) +
              "; running offline with no leaderboards");
    return settings;
  }
  const Json& document = *parsed;
  settings.remoteConfigUrl = stringMember(document, "remoteConfigUrl");
  if (auto boards = document.find("leaderboards"); boards != document.end() && boards->is_array()) {
    readLeaderboards(*boards, settings, log, where);
  }
  if (auto ads = document.find("houseAds"); ads != document.end() && ads->is_array()) {
    for (const Json& ad : *ads) {
      // An ad without a title is dropped with no log line, while a missing url is kept as an empty
      // string.
      if (ad.is_object() && !stringMember(ad, "title").empty()) settings.houseAds.push_back({stringMember(ad, "title"), stringMember(ad, "url")});
    }
  }
  return settings;
}

void applyGameSettings(Host& host, const GameSettings& settings) {
  host.remoteConfig().setUrl(settings.remoteConfigUrl);
  for (const LeaderboardDefinition& board : settings.leaderboards) host.gameServices().defineLeaderboard(board);
  // An empty list is not passed on, so the ads service keeps the house ads it has; the URL above
  // is set even when it is empty.
  if (!settings.houseAds.empty()) host.ads().setHouseAds(settings.houseAds);
}

}  // namespace esc

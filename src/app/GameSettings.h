#pragma once

#include "platform/services/AdsService.h"
#include "platform/services/GameServicesClient.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

class Host;
class Log;

// The game's settings file: where the remote configuration lives, the leaderboards the
// game-services client keeps, and our own house ads.
struct GameSettings {
  std::string remoteConfigUrl;  // empty: offline, the embedded defaults answer
  std::vector<LeaderboardDefinition> leaderboards;
  std::vector<HouseAd> houseAds;
};

// The game's settings file (GameFiles.h).
std::filesystem::path shippedSettingsFile();

// Reads what it can; a missing file, a damaged document or a bad entry is logged and skipped.
GameSettings loadGameSettings(const std::filesystem::path& file, Log& log);
// The same for a document already read; `where` starts every line logged.
GameSettings parseGameSettings(std::string_view text, const std::string& where, Log& log);

void applyGameSettings(Host& host, const GameSettings& settings);

}  // namespace esc

#pragma once

#include "platform/web/LoopbackServer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace esc {

// The demo's stand-in for the game's web server, on a loopback port: the remote configuration
// (review passed, the more-games list on) and the icons of the maker's other games, one of them
// missing so that the road shows a failed download.
class DemoWebsite {
public:
  // Fails when the folder or the server could not be made; never null otherwise.
  static Result<std::unique_ptr<DemoWebsite>> start();
  ~DemoWebsite();

  std::string configUrl() const { return server_->baseUrl() + "/config.json"; }
  // The game in the more-games list whose icon the server does not have.
  static std::string gameWithoutIcon() { return "Harbour Heist"; }

private:
  DemoWebsite(std::filesystem::path folder, std::unique_ptr<LoopbackServer> server)
      : folder_(std::move(folder)), server_(std::move(server)) {}

  std::filesystem::path folder_;
  std::unique_ptr<LoopbackServer> server_;
};

}  // namespace esc

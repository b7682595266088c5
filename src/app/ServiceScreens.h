#pragma once

#include "platform/core/Screen.h"
#include "platform/services/GameServicesClient.h"
#include "platform/ui/UiLayout.h"

#include <optional>
#include <vector>

namespace esc {

class Host;
struct RenderSnapshot;
struct UiDrawSnapshot;

// The services' own screens, drawn over the game: a house ad (the interstitial's close button
// comes after its delay, with a ring filling up until then; the rewarded video counts down
// along a bar) and the leaderboards screen with each board's best.
class ServiceScreens {
public:
  explicit ServiceScreens(Host& host) : host_(host) {}

  // Adds what the services show now to the end of the snapshot's interface.
  void addTo(RenderSnapshot& snapshot);
  // The button that closes what is on screen, when there is one to press now.
  std::optional<UiRect> closeButton(const Screen& screen) const;
  // Presses it: closes the interstitial or the leaderboards screen. False with nothing to close.
  bool close();
  // The window's frame hook: a rewarded video shown for its whole length ends, watched.
  void update();

private:
  UiRect screen(const Screen& size) const;
  void addAd(RenderSnapshot& out, const UiRect& canvas);
  void addLeaderboards(RenderSnapshot& out, const UiRect& canvas);

  Host& host_;
  // The boards as they stood when the screen opened, so that the database is not read every frame.
  std::vector<LeaderboardRow> rows_;
  bool rowsRead_ = false;
};

}  // namespace esc

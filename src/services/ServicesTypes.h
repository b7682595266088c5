#pragma once

namespace esc {

// Declares the component types of the ads, shop, leaderboard, remote configuration and
// more-games list.
void registerServicesTypes();

}  // namespace esc

#pragma once

namespace esc {

// Scripted: the services answer only as a scenario (or a test) tells them: no ad loads by
// itself, fetches complete when replied to. Local: the game's own local services: house ads
// that load after a short while, the remote configuration fetched over HTTP.
enum class ServiceMode { Scripted, Local };

}  // namespace esc

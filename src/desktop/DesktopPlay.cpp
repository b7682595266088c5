/*
 * Runs the desktop game from command line to exit code. The arguments are parsed before anything
 * is opened, then the static state is reset, the window options are loaded, and the window, the
 * session and the menu are opened in that order, each failure ending the run with a message. The
 * frame loop then alternates one step of the play loop with a wait that fills the frame. The
 * session owns the window that the overlay draws on, so it has to outlive the loop, and it is
 * destroyed before the statics are reset again.
 */
#include "desktop/DesktopPlay.h"

#include "app/GameSettings.h"
#include "desktop/DebugOverlay.h"
#include "play/GameWindow.h"
#include "play/PlayLoop.h"
#include "play/PlayScript.h"
#include "play/PlaySession.h"
#include "platform/core/Statics.h"

#include <cstdlib>
#include <iostream>

namespace esc {

namespace {

// An empty variable counts as unset, so XDG_DATA_HOME="" falls through to HOME, and with neither
// the folder lands under the working directory.
std::filesystem::path defaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "escapade";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "escapade";
  }
  return std::filesystem::current_path() / "escapade-data";
}

// Holds the frame to the target frame rate: sleeps most of the rest, then waits out the last
// millisecond precisely.
void pace(Uint64 frameStart, int targetFrameRate) {
  // A rate of zero or less means no cap, and it also keeps the division below from dividing by
  // zero.
  if (targetFrameRate <= 0) return;
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  const double wanted = 1.0 / targetFrameRate;
  for (;;) {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticks;
    if (spent >= wanted) return;
    const double left = wanted - spent;
    // SDL_Delay may oversleep, so the sleep stops a millisecond short and the loop spins through
    // the rest. At 60 frames a second with 4 ms spent, about 12.67 ms are left and 11 are slept;
    // what remains is under 2 ms and is polled.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
  }
}

int play(PlaySession& session, const WindowOptions& options, std::vector<PlayAction> script) {
  // Declared before the loop, which keeps a pointer to it, so that it is destroyed after the loop
  // and while the session's window and GL context still exist.
  DebugOverlay inspector(session.window().sdlWindow(), session.window().glContext());
  PlayLoop loop(session, options, std::move(script), &inspector);
  for (;;) {
    // Taken before the step, so the step's own work counts towards the frame and pace waits only
    // for what is left.
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const PlayLoop::Step step = loop.step();
    if (step == PlayLoop::Step::Stopped) break;
    if (step == PlayLoop::Step::Paused) {
      // With a null event SDL leaves what arrived in the queue for the next step to handle. The
      // timeout lets a paused loop step about ten times a second even when nothing happens.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    // The rate is read anew each frame, so a change made in the settings takes effect at once.
    pace(frameStart, session.engine().time().targetFrameRate());
  }
  return loop.status();
}

}  // namespace

bool displayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

int runPlay(const std::vector<std::string>& args, const std::optional<std::string>& data) {
  std::vector<PlayAction> script;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A trailing --script without a file fails this test and ends in the usage message. When the
    // option is repeated, the last script read replaces the earlier ones.
    if (args[i] == "--script" && i + 1 < args.size()) {
      Result<std::vector<PlayAction>> read = readPlayScript(args[++i]);
      if (!read) {
        std::cerr << "escapade play: " << read.error() << "\n";
        return 2;
      }
      script = std::move(*read);
      continue;
    }
    std::cerr << "usage: escapade play [--script FILE]\n";
    return 2;
  }

  Statics::resetAll();
  HostSettings settings;
  settings.dataFolder = data ? std::filesystem::path(*data) : defaultDataFolder();
  settings.desktop = true;
  settings.services = ServiceMode::Local;
  settings.waitForWeb = false;
  // Setting problems need a log of their own here, because the engine and its log exist only once
  // the session is open.
  Log settingsLog;
  settingsLog.echoTo(&std::cerr);
  const WindowOptions options = loadWindowOptions(shippedSettingsFile(), settingsLog);

  // SDL would otherwise fall back to a console or an invisible driver and play unseen.
  const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
  // A driver named in SDL_VIDEODRIVER is a deliberate choice and skips the display check.
  if (!displayPresent() && !(chosenDriver && *chosenDriver)) {
    std::cerr << "escapade play: no display ($DISPLAY and $WAYLAND_DISPLAY are not set); escapade demo plays "
                 "the game without a window\n";
    return 3;
  }
  Result<std::unique_ptr<GameWindow>> opened = GameWindow::open(options);
  if (!opened) {
    std::cerr << "escapade play: " << opened.error() << "; escapade demo plays the game without a window\n";
    return 3;
  }
  Result<std::unique_ptr<PlaySession>> session = PlaySession::open(
      std::move(*opened), settings, [](const std::string& line) { std::cerr << "escapade play: " << line << "\n"; });
  if (!session) {
    std::cerr << "escapade play: " << session.error() << "\n";
    return 3;
  }
  (*session)->engine().log().echoTo(&std::cerr);
  if (Status loaded = (*session)->loadMenu(); !loaded) {
    std::cerr << "escapade play: " << loaded.error() << "\n";
    return 3;
  }
  const int status = play(**session, options, std::move(script));
  // The arrow reaches the unique_ptr inside the result, so this destroys the session now instead
  // of at the end of the function, after the statics are reset.
  session->reset();
  Statics::resetAll();
  return status;
}

}  // namespace esc

// The game in a browser's page: the same session and frame step as the desktop's window, on the
// page's canvas with WebGL 2, run by the browser's animation frames.
#include "app/GameSettings.h"
#include "browser/PageInterface.h"
#include "browser/PersistentFolder.h"
#include "play/GameWindow.h"
#include "play/PlayLoop.h"
#include "play/PlaySession.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace esc {

namespace {

// Where the page's program finds the game's packed files and its face.
constexpr const char* gameFiles = "/escapade";
constexpr const char* gameFont = "/escapade/fonts/DejaVuSans.ttf";

struct BrowserGame {
  WindowOptions options;
  std::unique_ptr<PlaySession> session;
  std::unique_ptr<PlayLoop> loop;
  int frameRate = 0;  // the target the browser's frame timing follows
  bool drawn = false;
};

// Made once the data folder is read back; it lives as long as the page.
BrowserGame* game = nullptr;

// The browser draws at the display's rate (taken as 60 a second); a lower target frame rate
// skips animation frames.
void followFrameRate(BrowserGame& playing) {
  const int target = playing.session->engine().time().targetFrameRate();
  if (target == playing.frameRate) return;
  playing.frameRate = target;
  const int every = target > 0 ? std::max(1, static_cast<int>(std::lround(60.0 / target))) : 1;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, every);
}

void frame() {
  BrowserGame& playing = *game;
  const PlayLoop::Step step = playing.loop->step();
  if (step == PlayLoop::Step::Stopped) {
    emscripten_cancel_main_loop();
    return;
  }
  followFrameRate(playing);
  if (step == PlayLoop::Step::Drawn && !playing.drawn) {
    playing.drawn = true;
    PageInterface::firstFrameDrawn();
  }
}

void start() {
  Statics::resetAll();
  HostSettings settings;
  settings.dataFolder = PersistentFolder::path;
  settings.desktop = true;  // web addresses open in a new tab
  settings.services = ServiceMode::Local;
  settings.waitForWeb = false;
  Log settingsLog;
  settingsLog.listen(PageInterface::toConsole);
  game = new BrowserGame;
  game->options = loadWindowOptions(shippedSettingsFile(), settingsLog);
  // The browser stops animation frames for a hidden page by itself; a page without focus
  // (beside another window, say) goes on playing.
  game->options.pauseOnFocusLoss = false;
  Result<std::unique_ptr<GameWindow>> window = GameWindow::open(game->options);
  if (!window) return PageInterface::fail("The game cannot start: " + window.error());
  Result<std::unique_ptr<PlaySession>> session =
      PlaySession::open(std::move(*window), settings, [](const std::string& line) { PageInterface::fail(line); });
  if (!session) return PageInterface::fail("The game cannot start: " + session.error());
  game->session = std::move(*session);
  game->session->engine().log().listen(PageInterface::toConsole);
  PageInterface::install(game->session->host());
  PersistentFolder::watch(game->session->host());
  if (Status loaded = game->session->loadMenu(); !loaded) {
    return PageInterface::fail("The game cannot start: " + loaded.error());
  }
  game->loop = std::make_unique<PlayLoop>(*game->session, game->options, std::vector<PlayAction>{});
  emscripten_set_main_loop(frame, 0, false);
}

}  // namespace

}  // namespace esc

int main() {
  setenv("ESCAPADE_HOME", esc::gameFiles, 0);
  setenv("ESCAPADE_FONT", esc::gameFont, 0);
  esc::PersistentFolder::mount(esc::start);
  return 0;
}

/*
 * Builds a session step by step and connects the engine's frames to the window. open() makes the
 * renderer first and gives up if it cannot draw, then makes the host, whose engine and log the
 * later parts need. Once the presenter is registered, a presented snapshot is drawn and then its
 * sounds are played. The session starts with no scene asked for; loadMenu() does that afterwards.
 */
#include "play/PlaySession.h"

#include "app/GameSetup.h"
#include "app/ServiceScreens.h"
#include "play/GameWindow.h"
#include "play/SoundPlayer.h"
#include "platform/graphics/Presenter.h"
#include "platform/graphics/RenderSnapshot.h"
#include "platform/render/Renderer.h"

namespace esc {

// Draws each frame into the window and plays its sounds the moment the engine presents it.
class WindowPresenter final : public Presenter {
public:
  WindowPresenter(GameWindow& window, Renderer& renderer, SoundPlayer& sound)
      : window_(window), renderer_(renderer), sound_(sound) {}
  void present(const RenderSnapshot& snapshot) override {
    int width = 0;
    int height = 0;
    // Asked anew for each frame, so a resized window is drawn at its current size.
    window_.drawableSize(width, height);
    renderer_.draw(snapshot, 0, width, height);
    sound_.play(snapshot.sounds);
  }

private:
  GameWindow& window_;
  Renderer& renderer_;
  SoundPlayer& sound_;
};

Result<std::unique_ptr<PlaySession>> PlaySession::open(std::unique_ptr<GameWindow> window, HostSettings settings,
                                                       RenderReport report) {
  auto session = std::unique_ptr<PlaySession>(new PlaySession);
  session->window_ = std::move(window);
  session->renderer_ = std::make_unique<Renderer>(std::move(report));
  if (!session->renderer_->ok()) return Error{"the renderer cannot draw in this window"};
  std::filesystem::create_directories(settings.dataFolder);
  session->host_ = makeGameHost(std::move(settings));
  Engine& engine = session->host_->engine();
  session->sound_ = std::make_unique<SoundPlayer>(shippedAssetsFolder() / "audio", engine.log());
  session->presenter_ = std::make_unique<WindowPresenter>(*session->window_, *session->renderer_, *session->sound_);
  session->screens_ = std::make_unique<ServiceScreens>(*session->host_);
  // The lambda holds a bare pointer to the screens, which stay at one heap address when the
  // session's owner moves.
  addPresentation(engine, *session->presenter_,
                  [screens = session->screens_.get()](RenderSnapshot& frame) { screens->addTo(frame); });
  return session;
}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// forward-declares them.
PlaySession::~PlaySession() = default;

Status PlaySession::loadMenu() {
  if (!engine().loadScene("MainMenu")) return Error{"the main menu cannot be loaded"};
  return engine().applyPendingLoad();
}

}  // namespace esc

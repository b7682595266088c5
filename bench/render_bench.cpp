// What a frame of the level costs in the window: the engine's frame, its snapshot, and the
// renderer's passes drawn at 1280 by 720 and waited for (glFinish), on whatever OpenGL EGL gives
// without a display (Mesa's llvmpipe on a machine without a GPU). The window adds only the swap.
//
// Counters, over every frame timed: median_ms and p99_ms of the whole frame, snapshot_us the
// snapshot alone, meshes the meshes drawn, ui the interface's images and labels drawn. The
// second run has the HUD's missions, compass, crosshair and health bar up.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "hud/TrelvoHudManager.h"
#include "platform/core/Statics.h"
#include "platform/graphics/Presenter.h"
#include "platform/graphics/SnapshotBuilder.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace esc {
namespace {

using Clock = std::chrono::steady_clock;

class OffscreenPresenter final : public Presenter {
public:
  OffscreenPresenter(Renderer& renderer, GLuint framebuffer) : renderer_(renderer), framebuffer_(framebuffer) {}
  void present(const RenderSnapshot& snapshot) override {
    renderer_.draw(snapshot, framebuffer_, snapshot.width, snapshot.height);
    glFinish();
    meshes = snapshot.meshes.size();
    ui = snapshot.ui.size();
  }
  std::size_t meshes = 0;
  std::size_t ui = 0;

private:
  Renderer& renderer_;
  GLuint framebuffer_;
};

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void levelFrame(benchmark::State& state, bool hudUp) {
  const auto context = HeadlessContext::open();
  if (!context) {
    state.SkipWithError(context.error().c_str());
    return;
  }
  Renderer renderer([](const std::string&) {});
  RenderTarget target;
  if (!target.ensure(RenderTarget::Kind::picture, 1280, 720)) {
    state.SkipWithError("no framebuffer of 1280 by 720");
    return;
  }

  Statics::resetAll();
  auto host = makeGameHost({});
  Engine& engine = host->engine();
  OffscreenPresenter presenter(renderer, target.framebuffer());
  addPresentation(engine, presenter);
  engine.loadScene("TheGame");
  (void)engine.applyPendingLoad();
  engine.runFrame(1.0 / 60);
  if (TrelvoHudManager* hud = TrelvoHudManager::instance(); hud && hudUp) {
    hud->ShowMissions();
    hud->ShowCompass();
    hud->CreateCrossHair(1);
  }
  for (int warm = 0; warm < (hudUp ? 90 : 5); ++warm) engine.runFrame(1.0 / 60);

  std::vector<double> frames;
  RenderSnapshot snapshot;
  double snapshotSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    engine.runFrame(1.0 / 60);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    frames.push_back(seconds);
    state.SetIterationTime(seconds);
    const auto snapStart = Clock::now();
    buildSnapshot(engine, snapshot);
    snapshotSeconds += std::chrono::duration<double>(Clock::now() - snapStart).count();
  }
  state.counters["median_ms"] = percentile(frames, 0.5) * 1e3;
  state.counters["p99_ms"] = percentile(frames, 0.99) * 1e3;
  state.counters["snapshot_us"] = snapshotSeconds / static_cast<double>(frames.size()) * 1e6;
  state.counters["meshes"] = static_cast<double>(presenter.meshes);
  state.counters["ui"] = static_cast<double>(presenter.ui);
  host.reset();
  Statics::resetAll();
}

void LevelFrameInTheWindow(benchmark::State& state) { levelFrame(state, false); }
void LevelFrameWithTheHudUp(benchmark::State& state) { levelFrame(state, true); }
BENCHMARK(LevelFrameInTheWindow)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFrameWithTheHudUp)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace esc

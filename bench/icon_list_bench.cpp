// Frames while the menu's more-games list loads ten 4096 by 4096 icons, the largest the image
// limits let in. The downloads, the cache files, their read-back and the scaling happen off
// the game thread, so each frame only takes finished icons and makes their entries.
//
// One iteration is the whole load, at 60 frames a second as the game's loop paces them (it
// does not wait for the downloads). Counters:
//  - worst_frame_ms: the longest frame while the list loaded; the target is under 16 ms
//  - mean_frame_us:  the mean frame
//  - frames:         frames until the last entry was made
//  - icons_KiB:      decoded icons alive once the list is made
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/GameSetup.h"
#include "platform/host/Host.h"
#include "platform/core/TempFolder.h"
#include "platform/services/IconCache.h"
#include "platform/image/ImageCodec.h"
#include "platform/reflect/Json.h"
#include "platform/scene/Transform.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/web/LoopbackServer.h"

namespace esc {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int iconCount = 10;
constexpr int iconSide = 4096;

// Smooth gradients with a disc: work for the filters and the inflater, a few MiB of PNG.
void writeLargeIcon(const std::filesystem::path& file) {
  Texture icon{iconSide, iconSide, {}};
  icon.rgba.reserve(std::size_t(iconSide) * iconSide * 4);
  for (int y = 0; y < iconSide; ++y) {
    for (int x = 0; x < iconSide; ++x) {
      const int dx = x - iconSide / 2, dy = y - iconSide / 2;
      const bool inside = dx * dx + dy * dy < (iconSide / 3) * (iconSide / 3);
      icon.rgba.insert(icon.rgba.end(), {std::uint8_t(x >> 4), std::uint8_t(y >> 4), std::uint8_t((x ^ y) >> 4),
                                         std::uint8_t(inside ? 255 : 96)});
    }
  }
  const auto png = encodePng(icon);
  if (!png) std::abort();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
}

void BM_FramesWhileAListOfLargeIconsLoads(benchmark::State& state) {
  const std::filesystem::path site = makeTemporaryFolder("escapade-bench-site-");
  writeLargeIcon(site / "large.png");
  Result<std::unique_ptr<LoopbackServer>> started = LoopbackServer::serve(site);
  if (!started) std::abort();
  const std::unique_ptr<LoopbackServer> server = std::move(started).valueOr(nullptr);
  Json items = Json::array();
  for (int i = 0; i < iconCount; ++i) {
    items.push_back({{"GameName", "Game " + std::to_string(i)}, {"GameUrl", "https://games.example/" + std::to_string(i)},
                     {"GameIconUrl", server->baseUrl() + "/large.png"}});
  }
  const std::string list = Json{{"Items", items}}.dump();

  for (auto _ : state) {
    HostSettings settings;
    settings.waitForWeb = false;
    const auto host = makeGameHost(settings);
    Engine* engine = &host->engine();
    if (!engine->loadScene("MainMenu") || !engine->applyPendingLoad()) std::abort();
    for (int frame = 0; frame < 5; ++frame) engine->runFrame(1.0 / 60);
    host->remoteConfig().reply(ConfigOrigin::Remote, Json{{"IsShowMoreGames", true}, {"JsonText", list}});
    const Transform& entries = engine->find("Canvas/MoreGames/Entries")->transform();

    double worst = 0, total = 0;
    long frames = 0;
    auto nextFrame = Clock::now();
    while (entries.children().size() < std::size_t(iconCount)) {
      const auto start = Clock::now();
      engine->runFrame(1.0 / 60);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      worst = std::max(worst, seconds);
      total += seconds;
      ++frames;
      nextFrame += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(nextFrame);
    }
    state.SetIterationTime(worst);
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["mean_frame_us"] = total / double(frames) * 1e6;
    state.counters["frames"] = double(frames);
    state.counters["icons_KiB"] = double(host->icons().liveBytes()) / 1024.0;
  }
  std::error_code ignored;
  std::filesystem::remove_all(site, ignored);
}
BENCHMARK(BM_FramesWhileAListOfLargeIconsLoads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace esc

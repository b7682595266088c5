// The whole game's frame: the shipped level with its full HUD and each frame's snapshot, with
// 10, 100 or 1,000 waypoints and a pickup line every 10 frames (1,000 over the run), each
// shown for its stay and then gone. Counters:
//  - median_us, p99_us, worst_us: frame times over the run
//  - allocs_per_frame: allocations of the whole process per frame (all threads), and
//    frames_allocating: frames in which any happened
//  - peak_MB: the process's peak resident memory so far
//  - <Phase>_us: the mean cost per frame of each phase (FramePhase.h), handlers included
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "app/GameSetup.h"
#include "hud/TrelvoHudManager.h"
#include "platform/core/Statics.h"
#include "platform/graphics/Presenter.h"
#include "platform/graphics/RenderSnapshot.h"
#include "platform/scene/Engine.h"

namespace esc {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double frameTime = 1.0 / 60;
constexpr int frames = 10'000;
constexpr int pickupEvery = 10;

class KeepingPresenter : public Presenter {
public:
  void present(const RenderSnapshot&) override {}
};

// Time stamps at the end of each phase: a handler added after every other one.
struct PhaseClock {
  void install(Engine& engine) {
    for (std::size_t p = 0; p < framePhaseCount; ++p) {
      engine.addPhaseHandler(static_cast<FramePhase>(p), [this, p] { stamp(p); });
    }
  }
  void beginFrame() { last = Clock::now(); }
  void stamp(std::size_t phase) {
    const auto now = Clock::now();
    seconds[phase] += std::chrono::duration<double>(now - last).count();
    last = now;
  }
  Clock::time_point last;
  std::array<double, framePhaseCount> seconds{};
};

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double at(std::vector<double>& sorted, double fraction) {
  return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))];
}

// Arg: waypoints.
void BM_WholeGame(benchmark::State& state) {
  const auto waypoints = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Statics::resetAll();
    auto host = makeGameHost({});
    Engine& engine = host->engine();
    KeepingPresenter presenter;
    addPresentation(engine, presenter);
    PhaseClock phases;
    if (!engine.loadScene("TheGame") || !engine.applyPendingLoad().ok()) {
      state.SkipWithError("the level did not load");
      return;
    }
    TrelvoHudManager* hud = TrelvoHudManager::instance();
    if (!hud) {
      state.SkipWithError("the level has no HUD");
      return;
    }
    for (int i = 0; i < waypoints; ++i) {
      hud->CreateWaypoint(glm::vec3(static_cast<float>(i % 40) * 5 - 100, 1, static_cast<float>(i / 40) * 5 - 60));
    }
    for (int warm = 0; warm < 120; ++warm) engine.runFrame(frameTime);
    phases.install(engine);

    std::vector<double> us;
    us.reserve(frames);
    int allocatingFrames = 0;
    const std::size_t allocationsBefore = bench::allocationsSoFar();
    for (int frame = 0; frame < frames; ++frame) {
      if (frame % pickupEvery == 0) hud->CreatePickupNotification("Picked up a plank", 0, 1.5f);
      const std::size_t before = bench::allocationsSoFar();
      const auto start = Clock::now();
      phases.beginFrame();
      engine.runFrame(frameTime);
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      allocatingFrames += bench::allocationsSoFar() != before;
    }
    const double allocations = static_cast<double>(bench::allocationsSoFar() - allocationsBefore);
    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double t : us) total += t;
    state.SetIterationTime(total * 1e-6);
    state.counters["median_us"] = at(sorted, 0.5);
    state.counters["p99_us"] = at(sorted, 0.99);
    state.counters["worst_us"] = sorted.back();
    state.counters["allocs_per_frame"] = allocations / frames;
    state.counters["frames_allocating"] = allocatingFrames;
    state.counters["peak_MB"] = peakMegabytes();
    for (std::size_t p = 0; p < framePhaseCount; ++p) {
      state.counters[std::string(framePhaseNames[p]) + "_us"] = phases.seconds[p] / frames * 1e6;
    }
    host.reset();
    Statics::resetAll();
  }
}
BENCHMARK(BM_WholeGame)->ArgName("waypoints")->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace esc

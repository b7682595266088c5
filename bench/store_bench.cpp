// Save store latency: what a saveInt costs the game's thread, and the worst single save over a
// long run. The writer thread commits behind it; the run's end waits for everything to be saved.
//
// Each save is timed on its own, so the counters give true per-save figures (median_us,
// p99_us, p9999_us, max_us). Two shapes of load:
//  - back-to-back: saves with no pause at all, update() every 100 saves as a frame would. The
//    writer commits what is pending in one transaction and checkpoints between commits (see
//    wal_MB, the log's largest size).
//  - paced: bursts of 100 saves, each burst a frame with update(), 2 ms apart.
// BM_TimedNothing runs the same timed loops around an empty call: what the machine alone adds
// to the worst figures (a shared machine's other work, the host taking the processor away).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchDir {
public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "escapade-store-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

double walMegabytes(const std::filesystem::path& dir) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(dir / "save.db-wal", ec);
  return ec ? 0.0 : static_cast<double>(size) / 1e6;
}

void reportLatencies(benchmark::State& state, std::vector<double> us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["p9999_us"] = us[us.size() * 9999 / 10000];
  state.counters["max_us"] = us.back();
  const auto over = std::count_if(us.begin(), us.end(), [](double v) { return v > 1000.0; });
  state.counters["over_1ms"] = static_cast<double>(over);
  // Per second spent inside the timed calls: the host's hiccups land in proportion to it, so
  // this compares the saves with BM_TimedNothing.
  const double timedSeconds = std::accumulate(us.begin(), us.end(), 0.0) * 1e-6;
  state.counters["over_1ms_per_timed_s"] = timedSeconds > 0.0 ? static_cast<double>(over) / timedSeconds : 0.0;
}

double timedSave(esc::SaveStore& store, const std::string& key, int value) {
  const auto start = Clock::now();
  store.saveInt(key, value);
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// One saveInt, handed to the writer. Target: median under 25 µs.
// `burst` saves, then `gapMs` idle (not timed); burst 0 means back-to-back.
void saveIntBenchmark(benchmark::State& state, int burst, int gapMs) {
  BenchDir dir;
  esc::Log log;
  esc::SaveStore store(dir.path() / "save.db", log);
  const std::string key = "coins";
  std::vector<double> us;
  us.reserve(1 << 20);
  int value = 0;
  for (auto _ : state) {
    const double t = timedSave(store, key, ++value);
    if (us.size() < us.capacity()) us.push_back(t);
    if (burst > 0) {
      state.SetIterationTime(t * 1e-6);
      if (value % burst == 0) std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
  }
  store.table().waitForWriter();
  state.counters["wal_MB"] = walMegabytes(dir.path());
  reportLatencies(state, std::move(us));
  if (!log.lines().empty()) state.SkipWithError(log.lines().front().text.c_str());
}

void BM_SaveInt(benchmark::State& state) { saveIntBenchmark(state, 0, 0); }
BENCHMARK(BM_SaveInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveIntPaced(benchmark::State& state) { saveIntBenchmark(state, 50, 2); }
BENCHMARK(BM_SaveIntPaced)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(20'000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

constexpr int kBurst = 100;

// `saves` saves over 1,000 keys, each timed, with update() once per burst (timed apart: the
// frame's share of saving). Target: no single save over 1 ms.
void runBenchmark(benchmark::State& state, int saves, int gapMs) {
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back("level-" + std::to_string(i) + "-best");
  std::vector<double> us;
  double updateMaxUs = 0.0;
  for (auto _ : state) {
    BenchDir dir;
    esc::Log log;
    {
      esc::SaveStore store(dir.path() / "save.db", log);
      us.assign(static_cast<std::size_t>(saves), 0.0);
      double walPeak = 0.0;
      for (int i = 0; i < saves; ++i) {
        us[static_cast<std::size_t>(i)] = timedSave(store, keys[static_cast<std::size_t>(i) % keys.size()], i);
        if ((i + 1) % kBurst != 0) continue;
        const auto start = Clock::now();
        store.update();
        updateMaxUs = std::max(updateMaxUs, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if ((i + 1) % (kBurst * 100) == 0) walPeak = std::max(walPeak, walMegabytes(dir.path()));
        if (gapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
      }
      store.table().waitForWriter();
      state.counters["wal_MB"] = std::max(walPeak, walMegabytes(dir.path()));
      state.counters["unsaved"] = static_cast<double>(store.saveCount() - store.savedCount());
    }
    if (!log.lines().empty()) state.SkipWithError(log.lines().front().text.c_str());
  }
  state.counters["update_max_us"] = updateMaxUs;
  reportLatencies(state, us);
}

void BM_SaveIntRun100k(benchmark::State& state) { runBenchmark(state, 100'000, 0); }
BENCHMARK(BM_SaveIntRun100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveIntRun100kPaced(benchmark::State& state) { runBenchmark(state, 100'000, 2); }
BENCHMARK(BM_SaveIntRun100kPaced)->Unit(benchmark::kMillisecond)->Iterations(1);

// A million saves, back to back and at game rates.
void BM_SaveIntRun1M(benchmark::State& state) { runBenchmark(state, 1'000'000, 0); }
BENCHMARK(BM_SaveIntRun1M)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveIntRun1MPaced(benchmark::State& state) { runBenchmark(state, 1'000'000, 2); }
BENCHMARK(BM_SaveIntRun1MPaced)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same million timed calls around nothing: the machine's own share of the worst figures.
void timedNothing(benchmark::State& state, int gapMs) {
  std::vector<double> us;
  for (auto _ : state) {
    us.assign(1'000'000, 0.0);
    for (std::size_t i = 0; i < us.size(); ++i) {
      const auto start = Clock::now();
      benchmark::ClobberMemory();
      us[i] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      if (gapMs > 0 && (i + 1) % kBurst == 0) std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
  }
  reportLatencies(state, us);
}

void BM_TimedNothing1M(benchmark::State& state) { timedNothing(state, 0); }
BENCHMARK(BM_TimedNothing1M)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TimedNothing1MPaced(benchmark::State& state) { timedNothing(state, 2); }
BENCHMARK(BM_TimedNothing1MPaced)->Unit(benchmark::kMillisecond)->Iterations(1);

// One saveInt while another connection holds the write lock for the whole run: each save is
// kept while the writer waits for the lock. Target: median under 25 µs, no single save over
// 1 ms (the frame never waits for the lock).
void BM_SaveIntWhileLocked(benchmark::State& state) {
  BenchDir dir;
  esc::Log log;
  esc::SaveStore store(dir.path() / "save.db", log);
  store.saveInt("coins", 0);
  sqlite3* other = nullptr;
  if (sqlite3_open((dir.path() / "save.db").c_str(), &other) != SQLITE_OK ||
      sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot take the write lock");
    sqlite3_close(other);
    return;
  }
  std::vector<double> us;
  us.reserve(1 << 20);
  int value = 0;
  for (auto _ : state) {
    const double t = timedSave(store, "coins", ++value);
    if (us.size() < us.capacity()) us.push_back(t);
  }
  state.counters["kept"] = store.hasUnsaved() ? 1.0 : 0.0;
  reportLatencies(state, std::move(us));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(BM_SaveIntWhileLocked)->Unit(benchmark::kMicrosecond)->Iterations(20'000);

}  // namespace

// Engine core costs: the update walk, routine resumes, template copies, mass destruction and
// scene loading.
//
// Every benchmark times itself (UseManualTime) so that setup stays out of the figures and a
// baseline can be measured next to the engine's work in the same state of the caches. The
// counters are per item in nanoseconds (or microseconds / milliseconds where named so):
//  - update:   engine_ns per component per frame, plain_ns for the same work in a plain loop
//              over the same components, overhead_ns the difference
//  - routines: resume_ns per routine resume
//  - template: net_us per make-and-destroy, an empty frame subtracted; allocs per make-and-destroy
//  - siblings: per_object_ns per destroyed sibling
//  - scene:    load_ms per load of the 500-object file
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "platform/core/TempFolder.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace esc {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double frameTime = 1.0 / 60;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The little work of an update: one float added to.
class Ticker : public Component {
public:
  static constexpr std::string_view typeName = "BenchTicker";
  static void declare(Declaration<Ticker>& d) { d.field("value", &Ticker::value); }

  void update() override { value += 1.0f; }

  float value = 0;
};

// Owns the routines of the routine benchmark.
class Spinner : public Component {
public:
  static constexpr std::string_view typeName = "BenchSpinner";
  static void declare(Declaration<Spinner>& d) { d.op("spinOnce", &Spinner::spinOnce); }

  void spinOnce() { ++resumes; }

  Routine spin(bool zeroSeconds) {
    for (;;) {
      ++resumes;
      co_await (zeroSeconds ? Wait::seconds(0) : Wait::nextFrame());
    }
  }

  long resumes = 0;
};

// The root component of the template and of the scene file's groups.
class Holder : public Component {
public:
  static constexpr std::string_view typeName = "BenchHolder";
  static void declare(Declaration<Holder>& d) {
    d.field("speed", &Holder::speed).field("count", &Holder::count).field("label", &Holder::label).field("target", &Holder::target);
  }

  void update() override { speed += 0.5f; }

  float speed = 1;
  int count = 0;
  std::string label;
  Ref<Transform> target;
};

// Points back up the hierarchy at a Holder.
class Link : public Component {
public:
  static constexpr std::string_view typeName = "BenchLink";
  static void declare(Declaration<Link>& d) { d.field("owner", &Link::owner).field("offset", &Link::offset); }

  Ref<Holder> owner;
  glm::vec3 offset{0};
};

void declareBenchTypes() {
  registerType<Ticker>();
  registerType<Spinner>();
  registerType<Holder>();
  registerType<Link>();
}

// A scene file written to a fresh temporary folder, removed with it.
class SceneFileOnDisk {
public:
  explicit SceneFileOnDisk(const Json& document) : folder_(makeTemporaryFolder("escapade-engine-bench-")) {
    path_ = folder_ / (document["scene"].get<std::string>() + ".json");
    std::ofstream(path_) << document.dump(2);
  }
  ~SceneFileOnDisk() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  SceneFileOnDisk(const SceneFileOnDisk&) = delete;
  SceneFileOnDisk& operator=(const SceneFileOnDisk&) = delete;

  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

// ---------------------------------------------------------------- update

// Args: objects, components per object.
void BM_UpdatePerComponent(benchmark::State& state) {
  declareBenchTypes();
  const auto objects = static_cast<int>(state.range(0));
  const auto perObject = static_cast<int>(state.range(1));
  Engine engine;
  std::vector<Ticker*> tickers;
  tickers.reserve(static_cast<std::size_t>(objects * perObject));
  for (int i = 0; i < objects; ++i) {
    GameObject& object = engine.createObject("Object" + std::to_string(i));
    for (int c = 0; c < perObject; ++c) tickers.push_back(&object.addComponent<Ticker>());
  }
  engine.runFrame(frameTime);  // starts them

  double engineSeconds = 0;
  double plainSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    engine.runFrame(frameTime);
    const double inEngine = secondsSince(start);
    start = Clock::now();
    for (Ticker* ticker : tickers) ticker->value += 1.0f;
    benchmark::ClobberMemory();
    plainSeconds += secondsSince(start);
    engineSeconds += inEngine;
    state.SetIterationTime(inEngine);
  }
  const double perFrame = static_cast<double>(tickers.size()) * static_cast<double>(state.iterations());
  state.counters["engine_ns"] = engineSeconds / perFrame * 1e9;
  state.counters["plain_ns"] = plainSeconds / perFrame * 1e9;
  state.counters["overhead_ns"] = (engineSeconds - plainSeconds) / perFrame * 1e9;
  state.SetItemsProcessed(static_cast<std::int64_t>(perFrame));
}
BENCHMARK(BM_UpdatePerComponent)
    ->ArgNames({"objects", "perObject"})
    ->Args({10000, 1})
    ->Args({1000, 1})
    ->Args({1000, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The fixed cost of a frame with nothing in it.
void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) engine.runFrame(frameTime);
}
BENCHMARK(BM_EmptyFrame);

// ---------------------------------------------------------------- routines

// Arg: 0 waits with Wait::nextFrame(), 1 with Wait::seconds(0).
void BM_RoutineResume(benchmark::State& state) {
  declareBenchTypes();
  constexpr int routines = 10000;
  const bool zeroSeconds = state.range(0) != 0;
  Engine engine;
  Spinner& spinner = engine.createObject("Spinners").addComponent<Spinner>();
  for (int i = 0; i < routines; ++i) spinner.startRoutine(spinner.spin(zeroSeconds));
  engine.runFrame(frameTime);

  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    engine.runFrame(frameTime);
    const double elapsed = secondsSince(start);
    seconds += elapsed;
    state.SetIterationTime(elapsed);
  }
  const long expected = routines * (2 + static_cast<long>(state.iterations()));
  if (spinner.resumes != expected) {
    state.SkipWithError(("routines resumed " + std::to_string(spinner.resumes) + " times, expected " +
                         std::to_string(expected)).c_str());
  }
  const double resumes = routines * static_cast<double>(state.iterations());
  state.counters["resume_ns"] = seconds / resumes * 1e9;
  state.SetItemsProcessed(static_cast<std::int64_t>(resumes));
}
BENCHMARK(BM_RoutineResume)->ArgName("zeroSeconds")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- template copies

// A root with four children, built the way a scene file builds its templates: detached from
// every scene and never enabled. The root's Holder refers to the lid, the lid's Link to the root.
GameObject& buildCrate(Engine& engine) {
  GameObject& crate = engine.createDetached("Crate");
  for (const char* name : {"Lid", "Side", "Base", "Handle"}) {
    GameObject& part = engine.createDetached(name);
    part.transform().setLocalPosition({0, 1, 0});
    engine.attachDetached(part.transform(), crate.transform());
  }
  GameObject& lid = crate.transform().child(0)->gameObject();
  auto& holder = crate.addComponent<Holder>();
  holder.speed = 2.5f;
  holder.count = 3;
  holder.label = "crate";
  holder.target = &lid.transform();
  auto& link = lid.addComponent<Link>();
  link.owner = &holder;
  link.offset = {0, 0.5f, 0};
  return crate;
}

void BM_TemplateMakeAndDestroy(benchmark::State& state) {
  declareBenchTypes();
  Engine engine;
  const GameObject& crate = buildCrate(engine);
  GameObject* probe = engine.instantiate(crate);
  const Holder* holder = probe->getComponent<Holder>();
  const Link* link = probe->transform().find("Lid")->gameObject().getComponent<Link>();
  if (!holder || !link || holder->target.get() != probe->transform().find("Lid") || link->owner.get() != holder) {
    state.SkipWithError("the copy's references do not point into the copy");
    return;
  }
  engine.destroy(*probe);
  engine.runFrame(frameTime);

  double madeSeconds = 0;
  double emptySeconds = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    const std::size_t allocationsBefore = bench::allocationsSoFar();
    auto start = Clock::now();
    GameObject* copy = engine.instantiate(crate);
    engine.destroy(*copy);
    engine.runFrame(frameTime);
    const double made = secondsSince(start);
    allocations += bench::allocationsSoFar() - allocationsBefore;
    start = Clock::now();
    engine.runFrame(frameTime);
    emptySeconds += secondsSince(start);
    madeSeconds += made;
    state.SetIterationTime(made);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frame_us"] = emptySeconds / iterations * 1e6;
  state.counters["net_us"] = (madeSeconds - emptySeconds) / iterations * 1e6;
  state.counters["allocs"] = static_cast<double>(allocations) / iterations;
}
BENCHMARK(BM_TemplateMakeAndDestroy)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- destroying siblings

// Arg: how many siblings are destroyed, in creation order, in one frame.
void BM_DestroySiblings(benchmark::State& state) {
  declareBenchTypes();
  const auto count = static_cast<int>(state.range(0));
  Engine engine;
  std::vector<GameObject*> children;
  children.reserve(static_cast<std::size_t>(count));
  double seconds = 0;
  for (auto _ : state) {
    GameObject& parent = engine.createObject("Parent");
    children.clear();
    for (int i = 0; i < count; ++i) {
      GameObject& child = engine.createObject("Child" + std::to_string(i), &parent.transform());
      child.addComponent<Ticker>();
      children.push_back(&child);
    }
    engine.runFrame(frameTime);

    const auto start = Clock::now();
    for (GameObject* child : children) engine.destroy(*child);
    engine.runFrame(frameTime);
    const double elapsed = secondsSince(start);
    seconds += elapsed;
    state.SetIterationTime(elapsed);

    if (parent.transform().childCount() != 0) {
      state.SkipWithError("siblings survived their destruction");
      break;
    }
    engine.destroy(parent);
    engine.runFrame(frameTime);
  }
  state.SetComplexityN(count);
  state.counters["per_object_ns"] = seconds / (count * static_cast<double>(state.iterations())) * 1e9;
}
BENCHMARK(BM_DestroySiblings)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Complexity(benchmark::oN)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- owners of routines

enum class OwnerEnd { Destroy, Deactivate, DelayedDestroy };

// Args: how many root objects, each with a running routine and a pending delayed call, and how
// they end: 0 destroyed, 1 deactivated, 2 destroyed after a delay, all in one frame.
void BM_EndOwnersOfRoutines(benchmark::State& state) {
  declareBenchTypes();
  const auto count = static_cast<int>(state.range(0));
  const auto end = static_cast<OwnerEnd>(state.range(1));
  Engine engine;
  std::vector<GameObject*> owners;
  owners.reserve(static_cast<std::size_t>(count));
  double seconds = 0;
  for (auto _ : state) {
    owners.clear();
    for (int i = 0; i < count; ++i) {
      GameObject& owner = engine.createObject("Owner");
      Spinner& spinner = owner.addComponent<Spinner>();
      spinner.startRoutine(spinner.spin(false));
      spinner.invoke("spinOnce", 1000);
      owners.push_back(&owner);
    }
    engine.runFrame(frameTime);

    const auto start = Clock::now();
    for (GameObject* owner : owners) {
      switch (end) {
        case OwnerEnd::Destroy: engine.destroy(*owner); break;
        case OwnerEnd::Deactivate: owner->setActive(false); break;
        case OwnerEnd::DelayedDestroy: engine.destroy(*owner, frameTime / 2); break;
      }
    }
    engine.runFrame(frameTime);
    if (end == OwnerEnd::DelayedDestroy) engine.runFrame(frameTime);
    const double elapsed = secondsSince(start);
    seconds += elapsed;
    state.SetIterationTime(elapsed);

    if (engine.scheduler().runningCount() != 0) {
      state.SkipWithError("routines outlived their owners");
      break;
    }
    for (GameObject* owner : owners) {
      if (end == OwnerEnd::Deactivate) engine.destroy(*owner);
    }
    engine.runFrame(frameTime);
  }
  state.SetComplexityN(count);
  state.counters["per_object_ns"] = seconds / (count * static_cast<double>(state.iterations())) * 1e9;
}
BENCHMARK(BM_EndOwnersOfRoutines)
    ->ArgNames({"objects", "end"})
    ->ArgsProduct({{5000, 20000, 40000, 160000}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- scene loading

// 10 groups of 7 cells of 6 items: 500 objects. Every object ticks; groups hold a reference to
// one of their items, cells and items link back to a group (items to the next group over).
Json sceneOf500() {
  constexpr int groups = 10;
  constexpr int cells = 7;
  constexpr int items = 6;
  auto ticker = [](int value) { return Json{{"type", "BenchTicker"}, {"fields", {{"value", value}}}}; };
  auto link = [](int group) {
    return Json{{"type", "BenchLink"}, {"fields", {{"owner", "@Group" + std::to_string(group)}, {"offset", {0, 1, 0}}}}};
  };
  Json objects = Json::array();
  for (int g = 0; g < groups; ++g) {
    Json cellList = Json::array();
    for (int c = 0; c < cells; ++c) {
      Json itemList = Json::array();
      for (int i = 0; i < items; ++i) {
        itemList.push_back({{"name", "Item" + std::to_string(i)},
                            {"position", {i, 0, 0}},
                            {"components", Json::array({ticker(i), link((g + 1) % groups)})}});
      }
      cellList.push_back({{"name", "Cell" + std::to_string(c)},
                          {"position", {0, c, 0}},
                          {"components", Json::array({link(g)})},
                          {"children", itemList}});
    }
    const std::string target = "@Group" + std::to_string(g) + "/Cell" + std::to_string(g % cells) + "/Item" +
                               std::to_string(g % items);
    objects.push_back(
        {{"name", "Group" + std::to_string(g)},
         {"position", {g * 10, 0, 0}},
         {"components",
          Json::array({ticker(g), {{"type", "BenchHolder"}, {"fields", {{"speed", g}, {"label", "group"}, {"target", target}}}}})},
         {"children", cellList}});
  }
  return {{"scene", "BenchLoad"}, {"buildIndex", 7}, {"objects", objects}};
}

// Whether the loaded scene has its references set as the file says.
bool loadedAsWritten(const Engine& engine) {
  const GameObject* group = engine.find("Group3");
  const GameObject* item = engine.find("Group2/Cell6/Item5");
  const GameObject* target = engine.find("Group3/Cell3/Item3");
  const Holder* holder = group ? group->getComponent<Holder>() : nullptr;
  const Link* link = item ? item->getComponent<Link>() : nullptr;
  return holder && link && target && link->owner.get() == holder && holder->target.get() == &target->transform() &&
         holder->label == "group";
}

// Arg: 0 times the load of a registered file, 1 also reading and parsing it (sceneFiles().add).
void BM_LoadScene500(benchmark::State& state) {
  declareBenchTypes();
  const bool withParse = state.range(0) != 0;
  const SceneFileOnDisk file(sceneOf500());
  double seconds = 0;
  for (auto _ : state) {
    Engine engine;
    Status added;
    if (!withParse) added = engine.sceneFiles().add(file.path()).status();
    const auto start = Clock::now();
    if (withParse) added = engine.sceneFiles().add(file.path()).status();
    engine.loadScene("BenchLoad");
    const Status loaded = added ? engine.applyPendingLoad() : added;
    const std::string error = loaded.error();
    const double elapsed = secondsSince(start);
    seconds += elapsed;
    state.SetIterationTime(elapsed);
    if (!error.empty() || !loadedAsWritten(engine)) {
      state.SkipWithError(error.empty() ? "the loaded scene differs from the file" : error.c_str());
      break;
    }
  }
  state.counters["load_ms"] = seconds / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_LoadScene500)->ArgName("withParse")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace esc

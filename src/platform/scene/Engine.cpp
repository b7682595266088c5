#include "platform/scene/Engine.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/EngineContext.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <utility>

namespace esc {

Engine::Engine() : activeScene_(std::make_unique<Scene>("", -1)) {}

Engine::~Engine() { clear(); }

void Engine::clear() {
  // Routine frames may hold pointers into components: end them first. No hooks run.
  scheduler_.clear();
  objects_.clear();
  activeScene_->roots_.clear();
  survivors_.roots_.clear();
  pendingStarts_.clear();
  fixedUpdaters_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  layouts_.clear();
  listsHaveHoles_ = false;
  destroyQueue_.clear();
  delayedNew_.clear();
  delayed_.clear();
  due_.clear();
  pendingLoad_.reset();
  services_.clear();
  for (auto& handlers : phaseHandlers_) handlers.clear();
}

void Engine::addPhaseHandler(FramePhase phase, std::function<void()> handler) {
  phaseHandlers_[static_cast<std::size_t>(phase)].push_back(std::move(handler));
}

// The phases in their enum's order, unrolled at compile time: a frame pays no dispatch.
void Engine::runFrame(double realDelta) {
  [&]<std::size_t... phase>(std::index_sequence<phase...>) {
    (runPhase<static_cast<FramePhase>(phase)>(realDelta), ...);
  }(std::make_index_sequence<framePhaseCount>{});
}

template <FramePhase phase>
void Engine::runPhase(double realDelta) {
  if constexpr (phase == FramePhase::Clock) {
    advanceClock(realDelta);
  } else if constexpr (phase == FramePhase::Start) {
    runStarts();
  } else if constexpr (phase == FramePhase::FixedStep) {
    runFixedSteps();
    return;  // its handlers run inside each step
  } else if constexpr (phase == FramePhase::Update) {
    runList(updaters_, &Component::update);
  } else if constexpr (phase == FramePhase::Timed) {
    runDelayed();
    scheduler_.resumeTimed();
  } else if constexpr (phase == FramePhase::LateUpdate) {
    runList(lateUpdaters_, &Component::lateUpdate);
  } else if constexpr (phase == FramePhase::Layout) {
    runLayout();
  } else if constexpr (phase == FramePhase::EndOfFrame) {
    scheduler_.resumeEndOfFrame();
  } else if constexpr (phase == FramePhase::Destroy) {
    destroyQueued();
    compactLists();
  } else if constexpr (phase == FramePhase::SceneLoad) {
    applyRequestedLoad();
  } else {
    // Services and Present: the engine has no work of its own there.
    static_assert(phase == FramePhase::Services || phase == FramePhase::Present);
  }
  runHandlers(phase);
}

// By index: a handler may add another, which then runs in this same phase.
void Engine::runHandlers(FramePhase phase) {
  const auto& handlers = phaseHandlers_[static_cast<std::size_t>(phase)];
  for (std::size_t i = 0; i < handlers.size(); ++i) handlers[i]();
}

void Engine::advanceClock(double realDelta) {
  const FrameAdvance advance = clock_.advance(realDelta, time_.timeScale());
  time_.frameCount_ += 1;
  time_.unscaledDeltaTime_ = static_cast<float>(advance.unscaledDelta);
  time_.deltaTime_ = static_cast<float>(advance.scaledDelta);
  time_.fixedStepFraction_ = static_cast<float>(advance.interpolation);
  time_.unscaledTime_ += advance.unscaledDelta;
  time_.time_ += advance.scaledDelta;
  fixedStepsOwed_ = advance.fixedSteps;
  scheduler_.beginFrame(time_.frameCount_);
  input_.beginFrame(time_.unscaledDeltaTime_);
}

void Engine::runFixedSteps() {
  for (int step = 0; step < fixedStepsOwed_; ++step) {
    time_.inFixedStep_ = true;
    runList(fixedUpdaters_, &Component::fixedUpdate);
    runHandlers(FramePhase::FixedStep);
    time_.inFixedStep_ = false;
  }
}

void Engine::runStarts() {
  // Starts asked for by these start hooks wait for the next frame.
  startBatch_.clear();
  startBatch_.swap(pendingStarts_);
  for (ObjectId id : startBatch_) {
    auto* component = static_cast<Component*>(Object::resolve(id));
    if (!component || component->started_ || !component->live_) continue;
    component->started_ = true;
    component->startPending_ = false;
    component->start();
    if (component->live_) addToLists(*component);
  }
}

void Engine::runList(List& list, void (Component::*hook)()) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Component* component = list[i]) (component->*hook)();
  }
}

// Sizes from content first, then arrangement; deeper objects before their parents, so that a
// layout group arranges children whose sizes are already known.
void Engine::runLayout() {
  if (layouts_.empty()) return;
  auto& order = layoutOrder_;
  order.clear();
  for (Component* component : layouts_) {
    if (!component) continue;
    int depth = 0;
    for (const Transform* t = component->transform().parent(); t; t = t->parent()) ++depth;
    order.push_back({-depth, static_cast<int>(order.size()), component});
  }
  // Stable by the list's order, without the buffer std::stable_sort would allocate each frame.
  std::sort(order.begin(), order.end(), [](const LayoutStep& a, const LayoutStep& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.position < b.position;
  });
  // A hook may disable a component that is still to come: it leaves the list and gets no more.
  for (const LayoutStep& step : order) {
    if (step.component->layoutSlot_ >= 0) step.component->layoutContent();
  }
  for (const LayoutStep& step : order) {
    if (step.component->layoutSlot_ >= 0) step.component->layoutArrange();
  }
}

void Engine::schedule(ObjectId target, double delay, std::string operation) {
  delayedNew_.push_back({target, time_.time_ + delay, time_.frameCount_, delayedSequence_++, std::move(operation)});
}

void Engine::runDelayed() {
  // The heap's order: the earliest wake time on top, the first asked among equals.
  const auto wakesLater = [](const Delayed& a, const Delayed& b) {
    return a.wakeAt > b.wakeAt || (a.wakeAt == b.wakeAt && a.sequence > b.sequence);
  };
  // Those asked for in this frame (before this phase) stay where they are, in order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < delayedNew_.size(); ++i) {
    if (delayedNew_[i].frame < time_.frameCount_) {
      delayed_.push_back(std::move(delayedNew_[i]));
      std::push_heap(delayed_.begin(), delayed_.end(), wakesLater);
    } else if (kept++ != i) {
      delayedNew_[kept - 1] = std::move(delayedNew_[i]);
    }
  }
  delayedNew_.resize(kept);
  due_.clear();
  while (!delayed_.empty() && time_.time_ + 1e-6 >= delayed_.front().wakeAt) {
    std::pop_heap(delayed_.begin(), delayed_.end(), wakesLater);
    due_.push_back(std::move(delayed_.back()));
    delayed_.pop_back();
  }
  std::sort(due_.begin(), due_.end(), [](const Delayed& a, const Delayed& b) { return a.sequence < b.sequence; });
  for (Delayed& entry : due_) {
    Object* object = Object::resolve(entry.target);
    if (!object) continue;
    if (entry.operation.empty()) {
      destroy(*static_cast<GameObject*>(object));
      continue;
    }
    auto* component = static_cast<Component*>(object);
    if (Result<const OpInfo*> op = component->type().chooseOp(entry.operation, {})) {
      EngineContext context(*this);
      if (const OpResult result = (*op)->invoke(component, {}, context); !result) log_.error(result.error());
    } else {
      log_.error(op.error());
    }
  }
  due_.clear();
}

}  // namespace esc

// Every allocation of the test's thread goes through the operators below, so a steady frame of
// the shipped level can be checked to allocate nothing. Only this binary replaces them.
#include "app/GameSetup.h"
#include "platform/core/Statics.h"
#include "platform/graphics/Presenter.h"
#include "platform/graphics/RenderSnapshot.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Counted on the test's own thread only: the store's checkpointer and the web client's
// threads have lives of their own.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t allocatedBytes = 0;

void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
  if (counting) {
    ++allocations;
    allocatedBytes += size;
  }
  const std::size_t bytes = size == 0 ? 1 : size;
  void* memory = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment)
                                                       : std::malloc(bytes);
  if (!memory) throw std::bad_alloc();
  return memory;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate(size, static_cast<std::size_t>(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate(size, static_cast<std::size_t>(alignment)); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace esc {
namespace {

// Keeps the snapshot as a window would, without drawing it.
class KeepingPresenter : public Presenter {
public:
  void present(const RenderSnapshot&) override { ++frames; }
  int frames = 0;
};

struct Counted {
  std::size_t allocations = 0;
  std::size_t bytes = 0;
};

template <class Work>
Counted countAllocations(Work&& work) {
  allocations = 0;
  allocatedBytes = 0;
  counting = true;
  work();
  counting = false;
  return {allocations, allocatedBytes};
}

// The level as it is shipped, HUD and all, with each frame's snapshot taken as the window does.
// The first seconds make what the level keeps (pools, lists, glyphs); from then on a frame
// reuses it.
TEST(SteadyFrame, TheShippedLevelAllocatesNothingPerFrame) {
  constexpr double frameTime = 1.0 / 60;
  constexpr int warmUpFrames = 180;
  constexpr int countedFrames = 300;
  Statics::resetAll();
  {
    auto host = makeGameHost({});
    Engine& engine = host->engine();
    KeepingPresenter presenter;
    addPresentation(engine, presenter);
    ASSERT_TRUE(engine.loadScene("TheGame"));
    ASSERT_TRUE(engine.applyPendingLoad().ok());
    for (int frame = 0; frame < warmUpFrames; ++frame) engine.runFrame(frameTime);

    const Counted counted = countAllocations([&] {
      for (int frame = 0; frame < countedFrames; ++frame) engine.runFrame(frameTime);
    });
    EXPECT_EQ(counted.allocations, 0u) << counted.bytes << " bytes in " << countedFrames << " frames";
    EXPECT_EQ(presenter.frames, warmUpFrames + countedFrames);
  }
  Statics::resetAll();
}

}  // namespace
}  // namespace esc

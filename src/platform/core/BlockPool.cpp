#include "platform/core/BlockPool.h"

#include <new>

namespace esc::blockPool::detail {

namespace {

// A block of the pool's sizes is taken whole from the heap, so it can join any list later.
std::size_t heapBytes(std::size_t bytes) {
  const std::size_t index = sizeIndex(bytes);
  return index < sizes ? (index + 1) * granule : bytes;
}

#if ESC_POOL_BLOCKS

constexpr std::size_t keptBytesPerSize = 256 * 1024;

// Empties the thread's lists when the thread ends.
struct Closer {
  void arm() {
    for (std::size_t index = 0; index < sizes; ++index) {
      lists.room[index] = static_cast<std::uint32_t>(keptBytesPerSize / ((index + 1) * granule));
    }
    lists.armed = true;
  }
  ~Closer() {
    lists.closed = true;
    for (std::size_t index = 0; index < sizes; ++index) {
      lists.room[index] = 0;
      while (FreeBlock* block = lists.heads[index]) {
        lists.heads[index] = block->next;
        ::operator delete(block, (index + 1) * granule);
      }
    }
  }
};

thread_local Closer closer;

#endif

}  // namespace

#if ESC_POOL_BLOCKS
constinit thread_local Lists lists{};
#endif

void* allocateFromHeap(std::size_t bytes) {
#if ESC_POOL_BLOCKS
  if (!lists.armed && !lists.closed) closer.arm();
#endif
  return ::operator new(heapBytes(bytes));
}

void releaseToHeap(void* block, std::size_t) noexcept {
  if (block) ::operator delete(block);
}

}  // namespace esc::blockPool::detail

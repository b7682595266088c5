#include "platform/core/BlockPool.h"

#include <cstdint>
#include <new>

// The address sanitizer should see every object's own lifetime: with it, blocks come from the
// heap and go back to it at once.
#if defined(__SANITIZE_ADDRESS__)
#define ESC_POOL_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ESC_POOL_BLOCKS 0
#endif
#endif
#ifndef ESC_POOL_BLOCKS
#define ESC_POOL_BLOCKS 1
#endif

namespace esc::blockPool {

namespace {

constexpr std::size_t granule = 16;   // block sizes are multiples of it, which keeps the heap's alignment
constexpr std::size_t largest = 1024;  // larger blocks go to the heap
constexpr std::size_t sizes = largest / granule;
constexpr std::size_t sizeIndex(std::size_t bytes) { return (bytes + granule - 1) / granule - 1; }
constexpr std::size_t blockBytes(std::size_t index) { return (index + 1) * granule; }

#if ESC_POOL_BLOCKS

constexpr std::size_t keptBytesPerSize = 256 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Plain data, so that it stays usable until the thread's very end, after its other objects are
// gone; the closer below empties it when the thread ends. Only a thread that took blocks from
// the heap keeps any, so releasing never has to set the closer up.
struct Lists {
  FreeBlock* heads[sizes];
  std::uint32_t room[sizes];  // how many more blocks of each size the list may keep
  bool armed;                 // the closer will empty the lists; until then none are kept
  bool closed;                // the closer has run: the thread is ending
};

constinit thread_local Lists lists{};

struct Closer {
  void arm() {
    for (std::size_t index = 0; index < sizes; ++index) {
      lists.room[index] = static_cast<std::uint32_t>(keptBytesPerSize / blockBytes(index));
    }
    lists.armed = true;
  }
  ~Closer() {
    lists.closed = true;
    for (std::size_t index = 0; index < sizes; ++index) {
      lists.room[index] = 0;
      while (FreeBlock* block = lists.heads[index]) {
        lists.heads[index] = block->next;
        ::operator delete(block, blockBytes(index));
      }
    }
  }
};

thread_local Closer closer;

#endif

}  // namespace

void* allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > largest) return ::operator new(bytes);
  const std::size_t index = sizeIndex(bytes);
#if ESC_POOL_BLOCKS
  if (FreeBlock* block = lists.heads[index]) {
    lists.heads[index] = block->next;
    ++lists.room[index];
    return block;
  }
  if (!lists.armed && !lists.closed) closer.arm();
#endif
  return ::operator new(blockBytes(index));
}

void release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0) bytes = 1;
  if (bytes > largest) {
    ::operator delete(block, bytes);
    return;
  }
  const std::size_t index = sizeIndex(bytes);
#if ESC_POOL_BLOCKS
  if (lists.room[index] != 0) {
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[index];
    lists.heads[index] = freed;
    --lists.room[index];
    return;
  }
#endif
  ::operator delete(block, blockBytes(index));
}

}  // namespace esc::blockPool

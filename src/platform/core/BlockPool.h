#pragma once

#include <cstddef>
#include <cstdint>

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

namespace esc {

// Small blocks kept on free lists by size, one set of lists per thread. Scene objects, their
// components and their lists come and go by the thousand; a free list hands a block back in a
// few instructions where the heap takes about a hundred. Each size keeps a bounded number of
// blocks and gives the rest back to the heap, so a burst does not hold its memory for ever.
// A block may be released on another thread than the one it came from.
namespace blockPool {

namespace detail {

inline constexpr std::size_t granule = 16;   // block sizes are multiples of it, which keeps the heap's alignment
inline constexpr std::size_t largest = 1024;  // larger blocks go to the heap
inline constexpr std::size_t sizes = largest / granule;

struct FreeBlock {
  FreeBlock* next;
};

// Plain data, so that it stays usable until the thread's very end, after its other objects are
// gone. Only a thread that took blocks from the heap keeps any.
struct Lists {
  FreeBlock* heads[sizes];
  std::uint32_t room[sizes];  // how many more blocks of each size the list may keep
  bool armed;                 // the thread's end will empty the lists; until then none are kept
  bool closed;                // the thread is ending
};

extern constinit thread_local Lists lists;

// Sizes 1 to `largest` by their block; anything else (0 included) past the last one.
inline std::size_t sizeIndex(std::size_t bytes) { return (bytes - 1) / granule; }

void* allocateFromHeap(std::size_t bytes);
void releaseToHeap(void* block, std::size_t bytes) noexcept;

}  // namespace detail

inline void* allocate(std::size_t bytes) {
#if ESC_POOL_BLOCKS
  const std::size_t index = detail::sizeIndex(bytes);
  if (index < detail::sizes) {
    if (detail::FreeBlock* block = detail::lists.heads[index]) {
      detail::lists.heads[index] = block->next;
      ++detail::lists.room[index];
      return block;
    }
  }
#endif
  return detail::allocateFromHeap(bytes);
}

// `bytes` as asked for when it was allocated.
inline void release(void* block, std::size_t bytes) noexcept {
#if ESC_POOL_BLOCKS
  const std::size_t index = detail::sizeIndex(bytes);
  if (block && index < detail::sizes && detail::lists.room[index] != 0) {
    auto* freed = static_cast<detail::FreeBlock*>(block);
    freed->next = detail::lists.heads[index];
    detail::lists.heads[index] = freed;
    --detail::lists.room[index];
    return;
  }
#endif
  detail::releaseToHeap(block, bytes);
}

}  // namespace blockPool

// A standard allocator over the pool, for the lists that scene objects keep.
template <class T>
struct PoolAllocator {
  using value_type = T;

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) { return static_cast<T*>(blockPool::allocate(count * sizeof(T))); }
  void deallocate(T* items, std::size_t count) noexcept { blockPool::release(items, count * sizeof(T)); }

  friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace esc

#pragma once

#include <cstddef>

namespace esc {

// Small blocks kept on free lists by size, one set of lists per thread. Scene objects, their
// components and their lists come and go by the thousand; a free list hands a block back in a
// few instructions where the heap takes about a hundred. Each size keeps a bounded number of
// blocks and gives the rest back to the heap, so a burst does not hold its memory for ever.
// A block may be released on another thread than the one it came from.
namespace blockPool {

void* allocate(std::size_t bytes);
// `bytes` as asked for when it was allocated.
void release(void* block, std::size_t bytes) noexcept;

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

// The benchmarks report allocations per frame: this binary's global allocation operators count
// every allocation, of every thread.
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts calls to the replaced global operator new, which all go through allocate() and end in
// malloc or aligned_alloc. Callers read the running total through allocationsSoFar() and subtract
// two readings to measure a stretch of work. Direct malloc calls are not counted, and deletes
// never lower the total. Relaxed ordering is enough, as the number guards no other data.
std::atomic<std::size_t> allocations{0};

void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for a failure below.
  const std::size_t bytes = size == 0 ? 1 : size;
  void* memory = alignment > alignof(std::max_align_t)
                     ? std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment)
                     : std::malloc(bytes);
  if (!memory) throw std::bad_alloc();
  return memory;
}

}  // namespace

std::size_t esc::bench::allocationsSoFar() { return allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate(size, static_cast<std::size_t>(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate(size, static_cast<std::size_t>(alignment)); }
// free() takes memory from both malloc and aligned_alloc, so every delete form can ignore size and
// alignment.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

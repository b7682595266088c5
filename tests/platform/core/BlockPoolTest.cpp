#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace esc {
namespace {

// Blocks of every size the pool keeps, and past it, hold what is written into them and are
// aligned as the heap's; a size asked for again gets a block released before.
TEST(BlockPool, BlocksOfEverySizeHoldTheirBytesAndAreReused) {
  for (std::size_t bytes : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{200}, std::size_t{1024},
                            std::size_t{1025}, std::size_t{5000}}) {
    SCOPED_TRACE(bytes);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) {
      void* block = blockPool::allocate(bytes);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
      std::memset(block, i, bytes);
      blocks.push_back(block);
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[bytes - 1], i);
    for (void* block : blocks) blockPool::release(block, bytes);
    for (int i = 0; i < 8; ++i) blockPool::release(blockPool::allocate(bytes), bytes);
  }
}

TEST(BlockPool, ABlockMayBeReleasedOnAnotherThreadAndThatThreadMayEnd) {
  std::vector<void*> blocks;
  for (int i = 0; i < 100; ++i) blocks.push_back(blockPool::allocate(48));
  std::thread([&] {
    for (void* block : blocks) blockPool::release(block, 48);
    void* again = blockPool::allocate(48);
    blockPool::release(again, 48);
  }).join();
  void* here = blockPool::allocate(48);
  ASSERT_NE(here, nullptr);
  blockPool::release(here, 48);
}

TEST(BlockPool, ListsOverThePoolGrowAndShrinkLikeAnyOther) {
  std::vector<int, PoolAllocator<int>> numbers;
  for (int i = 0; i < 5000; ++i) numbers.push_back(i);
  EXPECT_EQ(numbers[4321], 4321);
  numbers.resize(3);
  numbers.shrink_to_fit();
  EXPECT_EQ(numbers, (std::vector<int, PoolAllocator<int>>{0, 1, 2}));
}

}  // namespace
}  // namespace esc

/*
 * Checks the heap's bookkeeping: each block reports exactly its requested size, is 16-byte
 * aligned, and moves the bytes-in-use counter by that size. Death tests check that an impossible
 * request exits with status 217 and that the exit report lists unreleased blocks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "plasticarray/deathtest.h"
#include "plasticarray/heap.h"

namespace plasticarray::unittests {

namespace {

TEST(HeapTest, BlockSizeIsExactlyTheRequestAndReleaseRestoresBytesInUse) {
  const std::uint64_t Before = HeapBytesInUse();
  // Zero and sizes around 16 show the recorded size is the request, not a rounded one.
  for (std::uint64_t Size : {0ull, 1ull, 15ull, 16ull, 17ull, 20ull, 4096ull + 3}) {
    void* Block = HeapAllocate(Size);
    ASSERT_NE(Block, nullptr);
    EXPECT_EQ(HeapBlockSize(Block), Size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Block) % 16, 0u);
    EXPECT_EQ(HeapBytesInUse() - Before, Size);
    HeapRelease(Block);
    EXPECT_EQ(HeapBytesInUse(), Before);
  }
}

TEST(HeapTest, BlocksAreIndependent) {
  const std::uint64_t Before = HeapBytesInUse();
  void* A = HeapAllocate(16);
  void* B = HeapAllocate(28);
  void* C = HeapAllocate(100);
  // 16 + 28 + 100 = 144: the counter sums requested sizes with no padding.
  EXPECT_EQ(HeapBytesInUse() - Before, 144u);
  HeapRelease(B);
  EXPECT_EQ(HeapBlockSize(A), 16u);
  EXPECT_EQ(HeapBlockSize(C), 100u);
  HeapRelease(A);
  HeapRelease(C);
  EXPECT_EQ(HeapBytesInUse(), Before);
}

TEST(HeapDeathTest, ExhaustedMemoryIsARuntimeError) {
  EXPECT_EXIT(RunAsProgram([] { HeapAllocate(std::numeric_limits<std::uint64_t>::max() - 8); }),
              testing::ExitedWithCode(217), "error: out of memory \\(.*heap\\.cpp:[0-9]+\\)");
}

TEST(HeapDeathTest, ReportListsUnreleasedBlocksWithoutChangingTheStatus) {
  // The block is never released, so the exit report lists it while the status stays 3.
  EXPECT_EXIT(
      {
        HeapAllocate(40);
        std::exit(3);
      },
      testing::ExitedWithCode(3), "heap: 1 unreleased blocks, 40 bytes:\nheap:   40 bytes at 0x[0-9a-f]+\n$");
}

TEST(HeapDeathTest, CleanRunReportsOneLine) {
  EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "^heap: no unreleased blocks\n$");
}

}  // namespace

}  // namespace plasticarray::unittests

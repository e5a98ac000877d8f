#include <gtest/gtest.h>

#include "plasticarray/heap.h"
#include "plasticarray/testprogram.h"

namespace plasticarray::unittests {

namespace {

TEST(TestProgramTest, ScenarioHandsOverTheThirdBlockItself) {
  const std::uint64_t Before = HeapBytesInUse();
  {
    TIntegerArray Result = plasticarray::Test();
    ASSERT_EQ(Result.Length(), 3);
    for (std::int64_t I = 0; I < 3; ++I) EXPECT_EQ(Result[I], 1);
    // Only the capacity-3 container block is still live: no fourth block
    // for the hand-over, and the plain array of containers is gone.
    EXPECT_EQ(HeapBytesInUse() - Before, 16u + 3 * 4);
    EXPECT_EQ(HeapBlockSize(reinterpret_cast<const char*>(Result.Data()) - 16), 16u + 3 * 4);
  }
  EXPECT_EQ(HeapBytesInUse(), Before);
}

}  // namespace

}  // namespace plasticarray::unittests

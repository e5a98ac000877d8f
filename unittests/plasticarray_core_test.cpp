/*
 * Exercises the core container through IntArray, TrackedArray, ByteArray and StrArray, and reads
 * its internals through Access: block address, capacity and holder count, plus the Grow,
 * EnsureUnique and SetRawBlock hooks. Assignment and copy construction share one block between
 * holders. Writes such as SetItem, SetLast, Pop, Push and Empty take a private block first, so
 * many tests pair two holders and check that only the writer changes. Tracked elements log Init,
 * CopyN and FinN events, and TakeEvents drains them, which fixes exactly which element operations
 * each call runs and in what order. HeapBytesInUse and HeapBlockSize check that blocks are sized
 * exactly and that releases return their bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "plasticarray/arrays.h"
#include "plasticarray/deathtest.h"
#include "plasticarray/heap.h"
#include "plasticarray/selfassign.h"

namespace plasticarray::unittests {

namespace {

// Records the capacity each time a Push moves A to a new block. Each block must be exactly 16
// bytes plus 4 per int32 slot, so no slack is allocated beyond the capacity.
TEST(PlasticArrayGrowthTest, PushesFollowTheGrowthSequenceWithExactBlocks) {
  IntArray A;
  std::vector<std::int64_t> Capacities;
  const void* Block = nullptr;
  for (std::int32_t I = 0; I < 100000; ++I) {
    A.Push(I);
    if (Access::Block(A) != Block) {
      Block = Access::Block(A);
      Capacities.push_back(Access::Capacity(A));
      ASSERT_EQ(HeapBlockSize(Block), 16u + 4u * static_cast<std::uint64_t>(Capacities.back()));
    }
  }
  // The listed capacities follow c + c/4 + 1 with integer division, starting from 1. For example,
  // 3 gives 3 + 0 + 1 = 4, 8 gives 8 + 2 + 1 = 11, and 14 gives 14 + 3 + 1 = 18. Only the first 27
  // are listed; the count of 48 blocks and the final 120497 pin down the rest of the run to 100000
  // items.
  const std::vector<std::int64_t> Start = {1, 2, 3, 4, 6, 8, 11, 14, 18, 23, 29, 37, 47, 59, 74, 93, 117, 147,
                                           184, 231, 289, 362, 453, 567, 709, 887, 1109};
  EXPECT_EQ(std::vector<std::int64_t>(Capacities.begin(), Capacities.begin() + 27), Start);
  EXPECT_EQ(Capacities.size(), 48u);
  EXPECT_EQ(Capacities.back(), 120497);
  EXPECT_EQ(A.GetFilledLength(), 100000u);
  EXPECT_EQ(A.GetItem(99999), 99999);
  EXPECT_EQ(A.GetItem(0), 0);
}

TEST(PlasticArrayGrowthTest, GrowTakesTheLargerOfTheRuleAndTheMinimum) {
  struct TCase {
    std::uint32_t Pushes, MinCapacity;
    std::int64_t Expected;
  };
  // Pushes 0 means no block; 4 pushes leave a full block of capacity 4.
  const TCase Cases[] = {{0, 1, 1}, {0, 7, 7}, {4, 5, 6}, {4, 6, 6}, {4, 7, 7}, {4, 20, 20}};
  // With a full block of 4, one growth step gives 6, so Grow(5) and Grow(6) both land on 6.
  // Grow(7) and Grow(20) go past that step and are taken as asked. With no block, the minimum
  // alone decides.
  for (const TCase& C : Cases) {
    IntArray A;
    for (std::uint32_t I = 0; I < C.Pushes; ++I) A.Push(static_cast<std::int32_t>(I) + 1);
    Access::Grow(A, C.MinCapacity);
    EXPECT_EQ(Access::Capacity(A), C.Expected) << C.Pushes << " pushes, Grow(" << C.MinCapacity << ")";
    EXPECT_EQ(A.GetFilledLength(), C.Pushes);
    EXPECT_EQ(ValuesOf(A).size(), C.Pushes);
  }
}

TEST(PlasticArrayGrowthTest, GrowthStopsAtTheLargestCapacity) {
  ByteArray A;
  // This is a raw block of 3500000000 byte slots holding no items. One growth step from there
  // would pass 4294967295, the largest 32-bit unsigned value, and the resulting capacity must
  // equal that largest value.
  Access::SetRawBlock(A, 3500000000u, 0);
  Access::Grow(A, 3500000001u);
  EXPECT_EQ(Access::Capacity(A), 4294967295);
}

// A holds {1, 2} in a block of capacity 2, so Grow(2) asks for no more room. It must end the
// program with exit code 217 and the core header's assertion report.
TEST(PlasticArrayGrowthDeathTest, GrowAssertsItReallyGrows) {
  EXPECT_EXIT(RunAsProgram([] {
                IntArray A = IntsOf({1, 2});
                Access::Grow(A, 2);
              }),
              testing::ExitedWithCode(217), "assertion failed \\(.*plasticarray_core\\.h:[0-9]+\\)");
}

TEST(PlasticArrayGrowthDeathTest, PushBeyondTheLargestLengthIsARangeFailure) {
  EXPECT_EXIT(RunAsProgram([] {
                ByteArray A;
                // Length and capacity are both 4294967295, so one more Push has no index left. It
                // must end the program with a range check report rather than an assertion report.
                Access::SetRawBlock(A, 4294967295u, 4294967295);
                A.Push(1);
              }),
              testing::ExitedWithCode(217), "range check failed \\(.*plasticarray_core\\.h:[0-9]+\\)");
}

TEST(PlasticArraySharingTest, AssignmentSharesAndSelfOrSharedAssignmentChangesNothing) {
  IntArray A = IntsOf({1, 2, 3});
  IntArray B;
  B = A;
  EXPECT_EQ(Access::Block(A), Access::Block(B));
  EXPECT_EQ(Access::RefCount(A), 2);
  B = A;
  A = B;
  AssignToItself(B);
  EXPECT_EQ(Access::RefCount(A), 2);
  EXPECT_EQ(ValuesOf(B), (Ints{1, 2, 3}));
  IntArray C = A;  // copy construction counts one more holder
  EXPECT_EQ(Access::RefCount(A), 3);
  IntArray Empty1, Empty2;
  Empty1 = Empty2;
  EXPECT_EQ(Access::Block(Empty1), nullptr);
}

TEST(PlasticArraySharingTest, AssigningOverTheLastHolderFinalisesAscending) {
  TrackedArray A = TrackedOf({1, 2, 3});
  // Assigning an empty container drops A's only hold, so the block goes and its elements are
  // finalised from first to last. Empty and Reset, tested below, finalise from last to first.
  A = TrackedArray();
  EXPECT_EQ(TakeEvents(), (Events{"Fin1", "Fin2", "Fin3"}));
  EXPECT_EQ(Access::Block(A), nullptr);
}

TEST(PlasticArraySharingTest, AssignmentFromAnElementOfTheOwnBlockIsSafe) {
  using Nested = PlasticArray<IntArray, DefaultUtils<IntArray*>>;
  rt::PlainArray<Nested> Holder;
  Holder.SetLength(1);
  IntArray Inner = IntsOf({7, 8});
  Nested Outer;
  Outer.Push(Inner);
  Inner = IntArray();
  IntArray Probe;
  // Inner has been reset, so Outer's element and Probe now hold the inner block. Releasing Outer
  // finalises that element, and Probe must still read 7, 8, so finalising one element drops only
  // its own hold.
  Outer.GetItem(0, Probe);
  Outer = Nested();  // releases the last holder of the nested block
  EXPECT_EQ(ValuesOf(Probe), (Ints{7, 8}));
}

TEST(PlasticArraySharingTest, EnsureUniqueCopiesSameCapacityAndLeavesTheOtherAlone) {
  TrackedArray A;
  Access::Grow(A, 10);
  for (std::int32_t V : {1, 2, 3}) A.Push(Tracked(V));
  TrackedArray B = A;
  TakeEvents();
  const std::uint64_t Before = HeapBytesInUse();
  // B shares A's block of capacity 10, so EnsureUnique gives B a new block of the same capacity.
  // Each of the three slots is initialised and then copied into, and the heap grows by 16 + 10 * 4
  // = 56 bytes, leaving A as sole holder.
  Access::EnsureUnique(B);
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1", "Init", "Copy2", "Init", "Copy3"}));
  EXPECT_EQ(HeapBytesInUse() - Before, 16u + 10 * 4);
  EXPECT_NE(Access::Block(A), Access::Block(B));
  EXPECT_EQ(Access::Capacity(B), 10);
  EXPECT_EQ(Access::RefCount(A), 1);
  EXPECT_EQ(Access::RefCount(B), 1);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3}));
  EXPECT_EQ(ValuesOf(B), (Ints{1, 2, 3}));

  TakeEvents();
  const std::uint64_t Unshared = HeapBytesInUse();
  // B is now the sole holder, so a second call allocates nothing and runs no element events.
  Access::EnsureUnique(B);
  EXPECT_EQ(HeapBytesInUse(), Unshared);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST(PlasticArraySharingTest, GrowOnASharedBlockCopiesAndFinalisesNothing) {
  TrackedArray A = TrackedOf({1, 2, 3});
  TrackedArray B = A;
  // B's growth copies the three items into a new block of capacity 4 but finalises none, since A
  // still holds the old block; A's holder count drops to 1.
  Access::Grow(B, 4);
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1", "Init", "Copy2", "Init", "Copy3"}));
  EXPECT_EQ(Access::RefCount(A), 1);
  EXPECT_EQ(Access::Capacity(A), 3);
  EXPECT_EQ(Access::Capacity(B), 4);

  Access::Grow(A, 4);  // sole holder: the old block goes, finalised ascending
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1", "Init", "Copy2", "Init", "Copy3", "Fin1", "Fin2", "Fin3"}));
}

TEST(PlasticArraySharingTest, SharedBlockOfCapacityZeroUnsharesIntoAnother) {
  IntArray A;
  // A block of capacity 0 with two holders is still unshared. B gets a new block of just 16 bytes
  // with no slots, and its first Push grows it to capacity 1.
  Access::SetRawBlock(A, 0, 0);
  IntArray B = A;
  const std::uint64_t Before = HeapBytesInUse();
  Access::EnsureUnique(B);
  EXPECT_EQ(HeapBytesInUse() - Before, 16u);
  EXPECT_EQ(Access::Capacity(B), 0);
  B.Push(5);
  EXPECT_EQ(Access::Capacity(B), 1);
}

TEST(PlasticArrayAccessTest, NewContainerIsEmpty) {
  IntArray A;
  EXPECT_EQ(A.GetFilledLength(), 0u);
  EXPECT_TRUE(A.GetIsEmpty());
  EXPECT_FALSE(A.GetIsNotEmpty());
  EXPECT_EQ(Access::Block(A), nullptr);
}

TEST(PlasticArrayAccessDeathTest, ReadsAndWritesOutsideTheLengthFail) {
  const auto Fails = [](auto Body) {
    // The pattern is anchored, so the report must be the first output, one line, with nothing
    // before it.
    EXPECT_EXIT(RunAsProgram(Body), testing::ExitedWithCode(217),
                "^error: assertion failed \\(.*plasticarray_core\\.h:[0-9]+\\)\n");
  };
  Fails([] { IntArray().GetItem(0); });
  Fails([] { IntArray().SetItem(0, 1); });
  Fails([] { IntArray().GetLast(); });
  Fails([] { IntArray().SetLast(1); });
  Fails([] { IntArray().Pop(); });
  Fails([] { IntsOf({1, 2}).GetItem(2); });
  Fails([] { IntsOf({1, 2}).SetItem(2, 0); });  // writing by index never appends
  Fails([] {
    IntArray A = IntsOf({1});
    A.Pop();
    A.Pop();
  });
}

TEST(PlasticArrayAccessTest, PushPopAndLast) {
  IntArray A;
  for (std::int32_t I = 1; I <= 10; ++I) {
    A.Push(I);
    EXPECT_EQ(A.GetFilledLength(), static_cast<std::uint32_t>(I));
  }
  EXPECT_TRUE(A.GetIsNotEmpty());

  IntArray B = IntsOf({42, 99});
  EXPECT_EQ(B.Pop(), 99);
  EXPECT_EQ(B.GetFilledLength(), 1u);
  EXPECT_EQ(B.Pop(), 42);
  EXPECT_TRUE(B.GetIsEmpty());
  // Pop never shrinks the block: capacity stays 2 after both pops, so two new pushes reuse it and
  // the heap is unchanged.
  EXPECT_EQ(Access::Capacity(B), 2);
  const std::uint64_t Before = HeapBytesInUse();
  B.Push(1);
  B.Push(2);
  EXPECT_EQ(HeapBytesInUse(), Before);

  IntArray C;
  for (std::int32_t I = 1; I <= 20; ++I) C.Push(I);
  for (std::int32_t I = 20; I >= 1; --I) EXPECT_EQ(C.Pop(), I);
  EXPECT_TRUE(C.GetIsEmpty());

  IntArray D = IntsOf({1, 2, 3});
  EXPECT_EQ(D.GetLast(), 3);
  D.SetLast(99);
  EXPECT_EQ(D.GetLast(), 99);
  EXPECT_EQ(ValuesOf(D), (Ints{1, 2, 99}));
}

TEST(PlasticArrayCopyOnWriteTest, WritesReachOnlyTheWriter) {
  IntArray A = IntsOf({1, 2, 3, 4, 5});
  IntArray B = A;
  // B shares A's block, so SetItem gives B a private copy before writing. SetLast on C and Pop on
  // D do the same, which is why A ends as sole holder.
  B.SetItem(0, 99);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3, 4, 5}));
  EXPECT_EQ(ValuesOf(B), (Ints{99, 2, 3, 4, 5}));
  IntArray C = A;
  C.SetLast(7);
  EXPECT_EQ(A.GetLast(), 5);
  IntArray D = A;
  EXPECT_EQ(D.Pop(), 5);
  EXPECT_EQ(A.GetFilledLength(), 5u);
  EXPECT_EQ(Access::RefCount(A), 1);  // every writer took a private block
}

TEST(PlasticArrayCopyOnWriteTest, PushOnASharedBlock) {
  // Full shared block: B grows into a new block; A keeps the old one.
  IntArray A = IntsOf({1, 2});
  const void* ABlock = Access::Block(A);
  IntArray B = A;
  // A's block {1, 2} is full, so B's Push goes straight to a block of the next capacity, 3, and
  // leaves the old block to A alone.
  B.Push(3);
  EXPECT_EQ(Access::Block(A), ABlock);
  EXPECT_EQ(Access::RefCount(A), 1);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2}));
  EXPECT_EQ(ValuesOf(B), (Ints{1, 2, 3}));
  EXPECT_EQ(Access::Capacity(B), 3);

  // Shared block with room: B takes a private copy of the same capacity.
  IntArray C = IntsOf({1, 2, 3, 4, 5});
  IntArray D = C;
  // C's five items sit in a block of capacity 6, so D gets a private copy of capacity 6 and the
  // sixth item fits without growth.
  D.Push(6);
  EXPECT_EQ(Access::Capacity(D), 6);
  EXPECT_NE(Access::Block(C), Access::Block(D));
  EXPECT_EQ(ValuesOf(C), (Ints{1, 2, 3, 4, 5}));
  EXPECT_EQ(ValuesOf(D), (Ints{1, 2, 3, 4, 5, 6}));
}

TEST(PlasticArrayClearTest, EmptyAndResetOnSharedBlocks) {
  TrackedArray A = TrackedOf({1, 2, 3});
  TrackedArray B = A;
  B.Empty();
  // Empty on a shared block first copies the three items into a private block of the same capacity
  // 3. It then finalises those copies from last to first, while A's block is untouched.
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1", "Init", "Copy2", "Init", "Copy3", "Fin3", "Fin2", "Fin1"}));
  EXPECT_EQ(B.GetFilledLength(), 0u);
  EXPECT_EQ(Access::Capacity(B), 3);
  EXPECT_EQ(Access::RefCount(B), 1);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3}));
  TakeEvents();

  TrackedArray C = A;
  const std::uint64_t Before = HeapBytesInUse();
  // Reset on a shared block only drops C's hold: there are no element events and no heap change,
  // and C is left with no block at all.
  C.Reset();
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(HeapBytesInUse(), Before);
  EXPECT_EQ(Access::Block(C), nullptr);
  EXPECT_TRUE(C.GetIsEmpty());
  EXPECT_EQ(Access::RefCount(A), 1);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3}));
}

TEST(PlasticArrayClearTest, EmptyAndResetOfAnEmptyBlockChangeNothing) {
  for (bool Shared : {false, true}) {
    for (bool UseReset : {false, true}) {
      IntArray A = IntsOf({1});
      A.Pop();
      IntArray B;
      if (Shared) B = A;
      const void* Block = Access::Block(A);
      const std::int64_t Count = Access::RefCount(A);
      // A keeps a block that holds no items. Neither Empty nor Reset, shared or not, changes that
      // block or its holder count.
      UseReset ? A.Reset() : A.Empty();
      EXPECT_EQ(Access::Block(A), Block);
      EXPECT_EQ(Access::RefCount(A), Count);
    }
  }
  IntArray None;
  None.Empty();
  None.Reset();
  EXPECT_EQ(Access::Block(None), nullptr);
}

TEST(PlasticArrayClearTest, ResetOnAnUnsharedBlockKeepsItsCapacity) {
  TrackedArray A = TrackedOf({1, 2, 3, 4});
  // On a sole holder, Reset finalises from last to first but keeps the block and its capacity of
  // 4.
  A.Reset();
  EXPECT_EQ(TakeEvents(), (Events{"Fin4", "Fin3", "Fin2", "Fin1"}));
  EXPECT_EQ(Access::Capacity(A), 4);
  EXPECT_TRUE(A.GetIsEmpty());
}

TEST(PlasticArrayLifecycleTest, EachOperationRunsExactlyItsEvents) {
  TrackedArray A = TrackedOf({1, 2});  // capacity 2, full
  Tracked Item(7);
  // Pop into a variable copies the last item out and then finalises its slot. Below, GetItem,
  // GetLast, SetItem and SetLast each run a single copy and nothing else.
  A.Pop(Item);
  EXPECT_EQ(TakeEvents(), (Events{"Copy2", "Fin2"}));
  A.Push(Item);
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy2"}));
  Tracked Read(0);
  A.GetItem(0, Read);
  EXPECT_EQ(TakeEvents(), (Events{"Copy1"}));
  A.GetLast(Read);
  EXPECT_EQ(TakeEvents(), (Events{"Copy2"}));
  A.SetItem(0, Item);
  EXPECT_EQ(TakeEvents(), (Events{"Copy2"}));
  A.SetLast(Read);
  EXPECT_EQ(TakeEvents(), (Events{"Copy2"}));
  // A full block: grow, copy the old elements, finalise them, then append.
  A.Push(Tracked(5));
  // Trace: Pop left Item at 2, Push wrote it back, and SetItem and SetLast put 2 in both slots. So
  // the move initialises and copies 2 twice, finalises both old 2s, appends 5 and then finalises
  // the temporary Tracked(5).
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy2", "Init", "Copy2", "Fin2", "Fin2", "Init", "Copy5", "Fin5"}));
}

TEST(PlasticArrayLifecycleTest, ValueReadsRunNoAddRef) {
  TrackedArray A = TrackedOf({3});
  {
    // A read by value builds a new Tracked and copies into it. The only other event is its Fin3 at
    // the end of the scope.
    Tracked Got = A.GetItem(0);
    EXPECT_EQ(Got.Value, 3);
  }
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy3", "Fin3"}));
}

TEST(PlasticArrayStringTest, StringSlotsShareTextAndReleaseIt) {
  const std::uint64_t Before = HeapBytesInUse();
  {
    rt::ByteString S("text");
    StrArray A;
    for (int I = 0; I < 5; ++I) A.Push(S);
    StrArray B = A;
    B.SetItem(0, "other");
    EXPECT_EQ(A.GetItem(0).View(), "text");
    EXPECT_EQ(B.GetItem(0).View(), "other");
    // B's slot 1 and S point at the same text bytes, so pushing and un-sharing copied the string
    // handles, not their text.
    EXPECT_EQ(B.GetItem(1).Data(), S.Data());
    B.Empty();
    A.Reset();
  }
  // With every string and block out of scope, the heap is back where it started.
  EXPECT_EQ(HeapBytesInUse(), Before);
}

TEST(PlasticArrayHeapTest, ReleasingEverythingRestoresBytesInUse) {
  const std::uint64_t Before = HeapBytesInUse();
  {
    IntArray A;
    for (std::int32_t I = 0; I < 1000; ++I) A.Push(I);
    IntArray B = A;
    B.SetItem(3, 0);
    IntArray C = B;
    C.Push(1);
  }
  // Sharing, un-sharing by SetItem, and growth by Push on a third holder together leave nothing
  // allocated once all three holders go out of scope.
  EXPECT_EQ(HeapBytesInUse(), Before);
}

}  // namespace

}  // namespace plasticarray::unittests

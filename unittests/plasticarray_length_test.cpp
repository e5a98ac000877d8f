/*
 * Tests how an array changes its filled length and its block through SetFilledLength, Prepare,
 * GrowFor and Squeeze. Each test observes the block pointer, capacity and reference count through
 * Access, and the allocator's byte count through HeapBytesInUse. For Tracked elements it also
 * reads the ordered log of Init, Copy and Fin events, which TakeEvents drains. Several tests make
 * two arrays share one block by copying one into the other, then check that changing one never
 * alters what the other sees. Table rows name themselves through the What text or the length
 * streamed after each check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "plasticarray/arrays.h"
#include "plasticarray/deathtest.h"
#include "plasticarray/heap.h"

namespace plasticarray::unittests {

namespace {

// Steps run in order on one array, so each step starts from the previous one's result. The growth
// rule from capacity 5 gives 5 + 1 + 1 = 7, which loses to the explicit 10. Shortening to 3 keeps
// the capacity-10 block, and the five pushes then fit into its room.
TEST(PlasticArrayLengthTest, SetLengthAllocatesExactlyThenGrowsAndKeepsTheBlockWhenShorter) {
  // One step: the action to run, then the length, capacity and block-change flag expected right
  // after it.
  struct TStep {
    const char* What;
    std::function<void(IntArray&)> Run;
    std::uint32_t Length;
    std::int64_t Capacity;
    bool NewBlock;
  };
  const auto Pushes = [](IntArray& A) {
    for (std::int32_t V = 1; V <= 5; ++V) A.Push(V);
  };
  // Growth from 5 would give 7; 10 is asked for, so 10 it is.
  const TStep Steps[] = {
      {"Length := 5", [](IntArray& A) { A.SetFilledLength(5); }, 5, 5, true},
      {"Length := 10", [](IntArray& A) { A.SetFilledLength(10); }, 10, 10, true},
      {"Length := 3", [](IntArray& A) { A.SetFilledLength(3); }, 3, 10, false},
      {"five pushes", Pushes, 8, 10, false},
  };
  IntArray A;
  for (const TStep& S : Steps) {
    // Block and heap bytes are sampled before every step, so NewBlock means the step itself
    // replaced the block.
    const void* Block = Access::Block(A);
    const std::uint64_t Bytes = HeapBytesInUse();
    S.Run(A);
    EXPECT_EQ(A.GetFilledLength(), S.Length) << S.What;
    EXPECT_EQ(Access::Capacity(A), S.Capacity) << S.What;
    EXPECT_EQ(Access::Block(A) != Block, S.NewBlock) << S.What;
    // Heap bytes are compared only when the block is kept, because a replacement allocates a block
    // of a different size.
    if (!S.NewBlock) {
      EXPECT_EQ(HeapBytesInUse(), Bytes) << S.What;
    }
  }
  for (std::uint32_t I = 3; I < 8; ++I) EXPECT_EQ(A.GetItem(I), static_cast<std::int32_t>(I) - 2);
}

// Zero length on an array with no block must leave it blockless and allocate nothing.
TEST(PlasticArrayLengthTest, ZeroLengthWithoutABlockCreatesNone) {
  IntArray A;
  const std::uint64_t Before = HeapBytesInUse();
  A.SetFilledLength(0);
  EXPECT_EQ(Access::Block(A), nullptr);
  EXPECT_EQ(HeapBytesInUse(), Before);
}

// Integers left past the end by shortening keep their bytes, so lengthening within capacity makes
// 3, 4 and 5 visible again.
TEST(PlasticArrayLengthTest, IntegerSlotsKeepTheirBytesAcrossShorteningAndLengthening) {
  IntArray A = IntsOf({1, 2, 3, 4, 5});
  A.SetFilledLength(2);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2}));
  A.SetFilledLength(5);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3, 4, 5}));
}

// Each case builds a fresh Tracked array and records only the events caused by the length change.
// Shortening finalises from the last element backwards, for example Fin4, Fin3, Fin2 when going
// from 4 to 1. Growth copies each element (Init then Copy), releases the old block in forward
// order, and only then initialises the added slots.
TEST(PlasticArrayLengthTest, LifecycleOfEachLengthChange) {
  struct TCase {
    const char* What;
    std::function<TrackedArray()> Make;
    std::uint32_t NewLength;
    Events Expected;
    // Tracked values read 0 in freshly initialised slots.
    Ints Values;  // the elements that survive
  };
  const TCase Cases[] = {
      {"lengthen within capacity",
       [] {
         TrackedArray A;
         A.Prepare(4);
         A.Push(Tracked(7));
         return A;
       },
       4, Events{"Init", "Init", "Init"}, Ints{7, 0, 0, 0}},
      {"shorten", [] { return TrackedOf({1, 2, 3, 4}); }, 1, Events{"Fin4", "Fin3", "Fin2"}, Ints{1}},
      {"to zero", [] { return TrackedOf({1, 2, 3}); }, 0, Events{"Fin3", "Fin2", "Fin1"}, Ints{}},
      {"equal", [] { return TrackedOf({1, 2}); }, 2, Events{}, Ints{1, 2}},
      // A full block grows first (moving the elements), then the new slots are initialised.
      {"lengthen beyond capacity", [] { return TrackedOf({1, 2}); }, 4,
       Events{"Init", "Copy1", "Init", "Copy2", "Fin1", "Fin2", "Init", "Init"}, Ints{1, 2, 0, 0}},
      {"from no block", [] { return TrackedArray(); }, 2, Events{"Init", "Init"}, Ints{0, 0}},
  };
  for (const TCase& C : Cases) {
    TrackedArray A = C.Make();
    // Drops the events produced while the case built its array.
    TakeEvents();
    A.SetFilledLength(C.NewLength);
    EXPECT_EQ(TakeEvents(), C.Expected) << C.What;
    EXPECT_EQ(A.GetFilledLength(), C.NewLength) << C.What;
    EXPECT_EQ(ValuesOf(A), C.Values) << C.What;
    // Leaves the event log empty before this iteration's array is destroyed and the next case
    // begins.
    TakeEvents();
  }
}

TEST(PlasticArrayLengthTest, ShorteningKeepsTheBlockAndItsCapacity) {
  // The growth rule gives capacity 6 after five pushes: 1, 2, 3, 4, then 4 + 1 + 1 = 6.
  IntArray A = IntsOf({1, 2, 3, 4, 5});  // capacity 6
  const void* Block = Access::Block(A);
  A.SetFilledLength(0);
  EXPECT_TRUE(A.GetIsEmpty());
  EXPECT_EQ(Access::Block(A), Block);
  EXPECT_EQ(Access::Capacity(A), 6);
}

// Before is sampled outside the inner scope, so the final check proves that every string released
// by shortening, and the array itself, gave back its heap bytes.
TEST(PlasticArrayLengthTest, StringSlotsAreEmptyWhenLengthenedAndReleasedWhenShortened) {
  const std::uint64_t Before = HeapBytesInUse();
  {
    StrArray A;
    for (const char* S : {"one", "two", "three"}) A.Push(S);
    A.SetFilledLength(1);
    A.SetFilledLength(4);  // within capacity
    A.SetFilledLength(9);  // beyond it
    EXPECT_EQ(A.GetItem(0).View(), "one");
    for (std::uint32_t I = 1; I < 9; ++I) EXPECT_TRUE(A.GetItem(I).IsEmpty()) << I;
  }
  EXPECT_EQ(HeapBytesInUse(), Before);
}

// B starts as a copy of A, sharing A's block of length 5 and capacity 6. Only the unchanged length
// 5 keeps the two sharing. Every other length gives B a block of its own, whether it shortens,
// fills the room or grows. In every case A keeps its block and its values 1..5.
TEST(PlasticArrayLengthTest, LengthOnASharedBlockNeverReachesTheOtherHolder) {
  struct TCase {
    std::uint32_t NewLength;
    bool StaysShared;
  };
  // From 1..5 in a block of capacity 6.
  const TCase Cases[] = {{0, false}, {2, false}, {5, true}, {6, false}, {12, false}};
  for (const TCase& C : Cases) {
    IntArray A = IntsOf({1, 2, 3, 4, 5});
    const void* Block = Access::Block(A);
    IntArray B = A;
    B.SetFilledLength(C.NewLength);
    EXPECT_EQ(B.GetFilledLength(), C.NewLength);
    EXPECT_EQ(Access::Block(A), Block);
    EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3, 4, 5})) << C.NewLength;
    EXPECT_EQ(Access::RefCount(A), C.StaysShared ? 2 : 1) << C.NewLength;
    EXPECT_EQ(Access::Block(B) == Block, C.StaysShared) << C.NewLength;
  }

  // Emptied has length 0 but still holds a block after the pop, and setting Other to the same
  // length 0 changes nothing, so the block stays shared by two holders.
  IntArray Emptied = IntsOf({1});
  Emptied.Pop();
  IntArray Other = Emptied;
  Other.SetFilledLength(0);
  EXPECT_EQ(Access::RefCount(Emptied), 2);
}

// Prepare sets the capacity exactly to the requested length, not by the growth rule: 3 items in
// capacity 4, asked for 7, get 7 rather than 6. It never shrinks a block, and asking for the
// current length or less keeps the block. Values are preserved and the array ends as the block's
// sole holder.
TEST(PlasticArrayPrepareTest, CapacitiesAndBlocks) {
  struct TCase {
    const char* What;
    std::function<IntArray()> Make;
    std::uint32_t LikelyLength;
    std::int64_t Capacity;
    bool NewBlock;
  };
  const TCase Cases[] = {
      {"no block", [] { return IntArray(); }, 20, 20, true},
      {"block too small", [] { return IntsOf({1, 2, 3}); }, 7, 7, true},
      {"never shrinks",
       [] {
         IntArray A;
         A.Prepare(20);
         return A;
       },
       5, 20, false},
      {"equal to the length with room", [] { return IntsOf({1, 2, 3, 4, 5}); }, 5, 6, false},
      {"equal to a full length", [] { return IntsOf({1, 2, 3, 4}); }, 4, 4, false},
  };
  for (const TCase& C : Cases) {
    IntArray A = C.Make();
    const Ints Values = ValuesOf(A);
    const void* Block = Access::Block(A);
    A.Prepare(C.LikelyLength);
    EXPECT_EQ(Access::Capacity(A), C.Capacity) << C.What;
    EXPECT_EQ(Access::Block(A) != Block, C.NewBlock) << C.What;
    EXPECT_EQ(ValuesOf(A), Values) << C.What;
    EXPECT_EQ(Access::RefCount(A), 1) << C.What;
  }
}

// After Prepare(20), twenty pushes fit in the prepared block and allocate nothing.
TEST(PlasticArrayPrepareTest, PreparedPushesAllocateNothing) {
  IntArray A;
  A.Prepare(20);
  const std::uint64_t Before = HeapBytesInUse();
  for (std::int32_t V = 0; V < 20; ++V) A.Push(V);
  EXPECT_EQ(HeapBytesInUse(), Before);
  EXPECT_EQ(A.GetFilledLength(), 20u);
}

// The move copies each element into the new block before finalising the old ones in forward order.
TEST(PlasticArrayPrepareTest, MovingIntoALargerBlockCopiesThenReleasesTheOld) {
  TrackedArray A = TrackedOf({1, 2});
  A.Prepare(5);
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1", "Init", "Copy2", "Fin1", "Fin2"}));
  EXPECT_EQ(Access::Capacity(A), 5);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2}));
}

// B.Prepare(8) fits the shared capacity 10, so B keeps sharing until its first push copies it into
// its own block of the same capacity 10.
TEST(PlasticArrayPrepareTest, SharedBlocks) {
  // With room: still shared; the first write then copies at the same capacity.
  IntArray A;
  A.Prepare(10);
  A.Push(1);
  IntArray B = A;
  B.Prepare(8);
  EXPECT_EQ(Access::Block(A), Access::Block(B));
  B.Push(2);
  EXPECT_NE(Access::Block(A), Access::Block(B));
  EXPECT_EQ(Access::Capacity(B), 10);
  EXPECT_EQ(ValuesOf(A), (Ints{1}));

  // Without room: B moves into its own larger block; A keeps the old one.
  TrackedArray C = TrackedOf({1, 2});
  const void* Block = Access::Block(C);
  TrackedArray D = C;
  // D needs capacity 3 while sharing a full block of 2. It copies both elements into a new block,
  // and no Fin events appear because C still holds the old block and now holds it alone.
  D.Prepare(3);
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1", "Init", "Copy2"}));
  EXPECT_EQ(Access::Block(C), Block);
  EXPECT_EQ(Access::RefCount(C), 1);
  EXPECT_EQ(Access::Capacity(D), 3);
  EXPECT_EQ(ValuesOf(C), (Ints{1, 2}));
  EXPECT_EQ(ValuesOf(D), (Ints{1, 2}));
}

// GrowFor grows only when length + NewItems exceeds the capacity, to the larger of the growth rule
// and the needed size. For example, 4 items in capacity 4 plus 1 need 5, and the rule gives 4 + 1
// + 1 = 6. Plus 10 need 14, which beats 6. Five items in capacity 6 plus 1 fit without change.
// After GrowFor, that many pushes must not touch the heap.
TEST(PlasticArrayGrowForTest, CapacitiesFollowTheGrowthRuleAndPushesAllocateNothing) {
  struct TCase {
    // Pushes starting at 0 into an empty array leave capacity equal to length for 1..4, and
    // capacity 6 at 5.
    std::uint32_t Pushes;  // 0: no block; 4: a full block of capacity 4
    std::uint32_t NewItems;
    std::int64_t Capacity;
  };
  const TCase Cases[] = {{0, 15, 15}, {0, 1, 1}, {4, 1, 6}, {4, 10, 14}, {4, 2, 6}, {5, 1, 6}};
  for (const TCase& C : Cases) {
    IntArray A;
    for (std::uint32_t I = 0; I < C.Pushes; ++I) A.Push(static_cast<std::int32_t>(I));
    A.GrowFor(C.NewItems);
    EXPECT_EQ(Access::Capacity(A), C.Capacity) << C.Pushes << " + " << C.NewItems;
    EXPECT_EQ(A.GetFilledLength(), C.Pushes);
    const std::uint64_t Before = HeapBytesInUse();
    for (std::uint32_t I = 0; I < C.NewItems; ++I) A.Push(7);
    EXPECT_EQ(HeapBytesInUse(), Before) << C.Pushes << " + " << C.NewItems;
  }
}

// Length 5 plus 1 fits capacity 6, so GrowFor leaves the shared block alone. Plus 2 needs 7, and
// the growth rule gives max(6 + 1 + 1, 7) = 8, in a block of B's own.
TEST(PlasticArrayGrowForTest, RoomEnoughChangesNothingEvenWhenShared) {
  IntArray A = IntsOf({1, 2, 3, 4, 5});  // capacity 6
  IntArray B = A;
  const void* Block = Access::Block(A);
  B.GrowFor(1);
  EXPECT_EQ(Access::Block(B), Block);
  EXPECT_EQ(Access::RefCount(A), 2);

  B.GrowFor(2);  // too small: B grows into its own block
  EXPECT_EQ(Access::Capacity(B), 8);
  EXPECT_EQ(Access::Block(A), Block);
  EXPECT_EQ(Access::RefCount(A), 1);
  EXPECT_EQ(ValuesOf(B), (Ints{1, 2, 3, 4, 5}));
}

// A block with no room stays as it is, even when shared. A shared block with room is replaced by
// an exact-size block for the squeezer only.
TEST(PlasticArraySqueezeTest, KeepsFullBlocksAndShrinksTheRest) {
  IntArray None;
  None.Squeeze();
  EXPECT_EQ(Access::Block(None), nullptr);

  // A full block stays, even when shared.
  IntArray Full = IntsOf({1, 2, 3, 4});
  IntArray Sharer = Full;
  const void* Block = Access::Block(Full);
  Full.Squeeze();
  EXPECT_EQ(Access::Block(Full), Block);
  EXPECT_EQ(Access::RefCount(Full), 2);

  // With room and shared: the squeezer moves; the other keeps its block.
  IntArray Roomy = IntsOf({1, 2, 3, 4, 5});
  IntArray Other = Roomy;
  Roomy.Squeeze();
  EXPECT_EQ(Access::Capacity(Roomy), 5);
  EXPECT_EQ(Access::Capacity(Other), 6);
  EXPECT_EQ(Access::RefCount(Other), 1);
  EXPECT_EQ(ValuesOf(Roomy), (Ints{1, 2, 3, 4, 5}));
  EXPECT_EQ(ValuesOf(Other), (Ints{1, 2, 3, 4, 5}));

  // Emptied: a header-only block remains.
  IntArray Emptied = IntsOf({1, 2, 3});
  Emptied.Empty();
  const std::uint64_t Before = HeapBytesInUse();
  Emptied.Squeeze();
  EXPECT_NE(Access::Block(Emptied), nullptr);
  EXPECT_EQ(HeapBlockSize(Access::Block(Emptied)), 16u);
  EXPECT_EQ(HeapBytesInUse(), Before - 12);
  EXPECT_EQ(Access::Capacity(Emptied), 0);
  EXPECT_TRUE(Emptied.GetIsEmpty());
  Emptied.Push(9);
  EXPECT_EQ(Access::Capacity(Emptied), 1);
}

// Prepare(10) leaves room, so Squeeze copies the three elements into a capacity-3 block before
// finalising the old ones in forward order.
TEST(PlasticArraySqueezeTest, CopiesIntoTheNewBlockThenReleasesTheOld) {
  TrackedArray A;
  A.Prepare(10);
  for (std::int32_t V : {1, 2, 3}) A.Push(Tracked(V));
  TakeEvents();
  A.Squeeze();
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1", "Init", "Copy2", "Init", "Copy3", "Fin1", "Fin2", "Fin3"}));
  EXPECT_EQ(Access::Capacity(A), 3);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3}));
}

// Each call breaks a precondition: Prepare of 0 or of less than the length, GrowFor of 0, or a
// GrowFor whose sum passes the largest length. Each must throw rt::RuntimeError before changing
// anything. B still shares A's block afterwards, allocation is unchanged, and the values are
// intact.
TEST(PlasticArrayLengthTest, FailedPreconditionsChangeNothing) {
  const std::function<void(IntArray&)> Failing[] = {
      [](IntArray& A) { A.Prepare(0); },
      [](IntArray& A) { A.Prepare(2); },
      [](IntArray& A) { A.GrowFor(0); },
      [](IntArray& A) { A.GrowFor(4294967293u); },
  };
  for (const auto& Run : Failing) {
    IntArray A = IntsOf({1, 2, 3});
    IntArray B = A;
    const void* Block = Access::Block(A);
    const std::uint64_t Before = HeapBytesInUse();
    EXPECT_THROW(Run(B), rt::RuntimeError);
    EXPECT_EQ(Access::Block(B), Block);
    EXPECT_EQ(Access::RefCount(A), 2);
    EXPECT_EQ(HeapBytesInUse(), Before);
    EXPECT_EQ(ValuesOf(B), (Ints{1, 2, 3}));
  }
}

// The same four precondition breaks, run as a separate program, must exit with code 217 and print
// an assertion message naming plasticarray_length.h.
TEST(PlasticArrayLengthDeathTest, PreconditionsOfPrepareAndGrowFor) {
  const auto Fails = [](auto Body) {
    EXPECT_EXIT(RunAsProgram(Body), testing::ExitedWithCode(217),
                "^error: assertion failed \\(.*plasticarray_length\\.h:[0-9]+\\)\n");
  };
  Fails([] { IntArray().Prepare(0); });
  Fails([] { IntsOf({1, 2, 3}).Prepare(2); });
  Fails([] { IntArray().GrowFor(0); });
  // 3 + 4294967293 = 4294967296: one past the largest length.
  Fails([] { IntsOf({1, 2, 3}).GrowFor(4294967293u); });
}

}  // namespace

}  // namespace plasticarray::unittests

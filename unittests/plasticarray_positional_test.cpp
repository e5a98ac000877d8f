/*
 * Checks the positional edits InsertAt, RemoveAt and RemoveShiftLeftInsert: the resulting values,
 * the exact initialise, copy and finalise events of each path through Tracked, and the heap use
 * reported by HeapBytesInUse. A shared block is un-shared before an edit, so the other holder
 * keeps its values. Failed preconditions throw before un-sharing or allocating, and the death
 * tests confirm that the same failures end the program with exit code 217 and a report naming
 * plasticarray_positional.h.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "plasticarray/arrays.h"
#include "plasticarray/deathtest.h"
#include "plasticarray/heap.h"

namespace plasticarray::unittests {

namespace {

TEST(PlasticArrayInsertAtTest, ValuesAfterEachInsertion) {
  struct TCase {
    Ints Start;
    std::uint32_t Index;
    std::int32_t Value;
    Ints Expected;
  };
  // The first three cases chain, each starting from the previous result; an index equal to the
  // length appends.
  const TCase Cases[] = {
      {{1, 2, 3, 4, 5}, 2, 99, {1, 2, 99, 3, 4, 5}},
      {{1, 2, 99, 3, 4, 5}, 0, 0, {0, 1, 2, 99, 3, 4, 5}},
      {{0, 1, 2, 99, 3, 4, 5}, 7, 100, {0, 1, 2, 99, 3, 4, 5, 100}},
      {{5}, 0, 1, {1, 5}},
      {{1, 2, 3, 4}, 3, 9, {1, 2, 3, 9, 4}},  // full block: grows
      {{}, 0, 8, {8}},
      {{}, 7, 8, {8}},  // without a block every index appends
  };
  for (const TCase& C : Cases) {
    IntArray A;
    for (std::int32_t V : C.Start) A.Push(V);
    A.InsertAt(C.Index, C.Value);
    EXPECT_EQ(ValuesOf(A), C.Expected) << C.Index << " <- " << C.Value;
  }
}

TEST(PlasticArrayInsertAtTest, LifecycleOfEachPath) {
  struct TCase {
    const char* What;
    std::function<TrackedArray()> Make;
    std::uint32_t Index;
    Events Expected;
    Ints Values;
  };
  const auto PreparedFor4 = [] {
    TrackedArray A;
    // Four reserved slots leave room to insert into three elements without growing.
    A.Prepare(4);
    for (std::int32_t V : {1, 2, 3}) A.Push(Tracked(V));
    return A;
  };
  const TCase Cases[] = {
      // One initialise of the new end slot, then copies only, top down.
      {"with room", PreparedFor4, 1, Events{"Init", "Copy3", "Copy2", "Copy99"}, Ints{1, 99, 2, 3}},
      {"at the length, as Push", PreparedFor4, 3, Events{"Init", "Copy99"}, Ints{1, 2, 3, 99}},
      {"full block", [] { return TrackedOf({1, 2}); }, 0,
       Events{"Init", "Copy1", "Init", "Copy2", "Fin1", "Fin2", "Init", "Copy2", "Copy1", "Copy99"},
       Ints{99, 1, 2}},
  };
  for (const TCase& C : Cases) {
    TrackedArray A = C.Make();
    const Tracked Value(99);
    TakeEvents();
    A.InsertAt(C.Index, Value);
    EXPECT_EQ(TakeEvents(), C.Expected) << C.What;
    EXPECT_EQ(ValuesOf(A), C.Values) << C.What;
    TakeEvents();
  }
}

TEST(PlasticArrayInsertAtTest, SharedFullBlockIsUnsharedThenGrown) {
  TrackedArray A = TrackedOf({1, 2});
  const void* Block = Access::Block(A);
  TrackedArray B = A;
  const Tracked Value(5);
  const std::uint64_t Before = HeapBytesInUse();
  B.InsertAt(1, Value);
  // A private copy of the same capacity, then the larger block; the copy goes.
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1", "Init", "Copy2", "Init", "Copy1", "Init", "Copy2", "Fin1", "Fin2",
                                  "Init", "Copy2", "Copy5"}));
  EXPECT_EQ(Access::Block(A), Block);
  EXPECT_EQ(Access::RefCount(A), 1);
  EXPECT_EQ(Access::RefCount(B), 1);
  EXPECT_EQ(Access::Capacity(B), 3);
  // The net growth is B's one new block of capacity 3, 16 bytes plus three 4-byte slots; the
  // private copy of capacity 2 has been freed.
  EXPECT_EQ(HeapBytesInUse() - Before, 16u + 3 * 4);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2}));
  EXPECT_EQ(ValuesOf(B), (Ints{1, 5, 2}));
}

TEST(PlasticArrayInsertAtTest, AfterEmptyIndexZeroAppends) {
  IntArray A = IntsOf({1, 2, 3});
  // Empty keeps the block, so inserting at index 0 writes into it without allocating.
  A.Empty();
  const void* Block = Access::Block(A);
  A.InsertAt(0, 4);
  EXPECT_EQ(ValuesOf(A), (Ints{4}));
  EXPECT_EQ(Access::Block(A), Block);
}

TEST(PlasticArrayRemoveAtTest, ValuesAfterEachRemoval) {
  struct TCase {
    Ints Start;
    std::uint32_t Index;
    Ints Expected;
  };
  const TCase Cases[] = {
      {{10, 20, 30, 40, 50}, 2, {10, 20, 40, 50}},
      {{10, 20, 40, 50}, 0, {20, 40, 50}},
      {{20, 40, 50}, 2, {20, 40}},
      {{7}, 0, {}},
  };
  for (const TCase& C : Cases) {
    IntArray A;
    for (std::int32_t V : C.Start) A.Push(V);
    const void* Block = Access::Block(A);
    const std::int64_t Capacity = Access::Capacity(A);
    A.RemoveAt(C.Index);
    EXPECT_EQ(ValuesOf(A), C.Expected) << C.Index;
    // Never shrinks or reallocates, also when the length reaches 0.
    EXPECT_EQ(Access::Block(A), Block);
    EXPECT_EQ(Access::Capacity(A), Capacity);
  }
}

TEST(PlasticArrayRemoveAtTest, CopiesDownThenFinalisesTheVacatedEndSlot) {
  struct TCase {
    Ints Start;
    std::uint32_t Index;
    Events Expected;
  };
  const TCase Cases[] = {
      {{1, 2, 3}, 1, {"Copy3", "Fin3"}},
      {{1, 2, 3, 4}, 0, {"Copy2", "Copy3", "Copy4", "Fin4"}},
      {{1, 2, 3}, 2, {"Fin3"}},
      {{1}, 0, {"Fin1"}},
  };
  for (const TCase& C : Cases) {
    TrackedArray A;
    for (std::int32_t V : C.Start) A.Push(Tracked(V));
    TakeEvents();
    A.RemoveAt(C.Index);
    EXPECT_EQ(TakeEvents(), C.Expected) << C.Index;
  }
}

TEST(PlasticArrayRemoveShiftLeftInsertTest, OnlyTheRunBetweenTheIndicesMoves) {
  struct TCase {
    Ints Start;
    std::uint32_t RemoveIndex, InsertIndex;
    Ints Expected;
    Events Log;
  };
  const TCase Cases[] = {
      {{1, 2, 3, 4, 5}, 1, 3, {1, 3, 4, 99, 5}, {"Copy3", "Copy4", "Copy99"}},
      {{1, 2, 3}, 1, 1, {1, 99, 3}, {"Copy99"}},
      {{1, 2, 3}, 0, 2, {2, 3, 99}, {"Copy2", "Copy3", "Copy99"}},
  };
  for (const TCase& C : Cases) {
    TrackedArray A;
    for (std::int32_t V : C.Start) A.Push(Tracked(V));
    const void* Block = Access::Block(A);
    const Tracked Value(99);
    TakeEvents();
    const std::uint64_t Before = HeapBytesInUse();
    A.RemoveShiftLeftInsert(C.RemoveIndex, C.InsertIndex, Value);
    EXPECT_EQ(TakeEvents(), C.Log) << C.RemoveIndex << ", " << C.InsertIndex;
    EXPECT_EQ(ValuesOf(A), C.Expected) << C.RemoveIndex << ", " << C.InsertIndex;
    // The edit neither allocates nor frees.
    EXPECT_EQ(HeapBytesInUse(), Before);
    EXPECT_EQ(Access::Block(A), Block);
    TakeEvents();
  }
}

TEST(PlasticArrayPositionalTest, SharedBlockNeverReachesTheOtherHolder) {
  // Every operation changes B, so B must un-share, leaving A alone on its block with a count of 1.
  const std::function<void(IntArray&)> Operations[] = {
      [](IntArray& B) { B.InsertAt(1, 99); },
      [](IntArray& B) { B.InsertAt(5, 99); },
      [](IntArray& B) { B.RemoveAt(0); },
      [](IntArray& B) { B.RemoveAt(4); },
      [](IntArray& B) { B.RemoveShiftLeftInsert(0, 3, 99); },
  };
  for (const auto& Run : Operations) {
    IntArray A = IntsOf({1, 2, 3, 4, 5});
    const void* Block = Access::Block(A);
    IntArray B = A;
    Run(B);
    EXPECT_EQ(Access::Block(A), Block);
    EXPECT_EQ(Access::RefCount(A), 1);
    EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3, 4, 5}));
    EXPECT_NE(ValuesOf(B), ValuesOf(A));
  }
}

TEST(PlasticArrayPositionalTest, StringElementsKeepTheirCounts) {
  const std::uint64_t Before = HeapBytesInUse();
  {
    StrArray A;
    for (const char* S : {"a", "b", "c", "d"}) A.Push(S);
    StrArray Kept = A;
    // Step by step: a x b c d, then y a x b c d, then y a b c d, then a b c z d.
    A.InsertAt(1, "x");
    A.InsertAt(0, "y");
    A.RemoveAt(2);
    A.RemoveShiftLeftInsert(0, 3, "z");
    StrArray B = A;
    B.RemoveAt(0);
    const char* Expected[] = {"a", "b", "c", "z", "d"};
    ASSERT_EQ(A.GetFilledLength(), 5u);
    for (std::uint32_t I = 0; I < 5; ++I) EXPECT_EQ(A.GetItem(I).View(), Expected[I]) << I;
    EXPECT_EQ(Kept.GetItem(3).View(), "d");
    EXPECT_EQ(B.GetItem(0).View(), "b");
  }
  // Every string and block is released when the scope ends.
  EXPECT_EQ(HeapBytesInUse(), Before);
}

TEST(PlasticArrayPositionalTest, FailedPreconditionsChangeNothing) {
  // Index past length 3, removal at the length, removal after insertion, and insertion at the
  // length.
  const std::function<void(IntArray&)> Failing[] = {
      [](IntArray& B) { B.InsertAt(4, 9); },
      [](IntArray& B) { B.RemoveAt(3); },
      [](IntArray& B) { B.RemoveShiftLeftInsert(2, 1, 9); },
      [](IntArray& B) { B.RemoveShiftLeftInsert(0, 3, 9); },
  };
  for (const auto& Run : Failing) {
    IntArray A = IntsOf({1, 2, 3});
    IntArray B = A;
    const std::uint64_t Before = HeapBytesInUse();
    EXPECT_THROW(Run(B), rt::RuntimeError);
    // A count of 2 and unchanged heap use show the checks run before un-sharing.
    EXPECT_EQ(Access::RefCount(A), 2);
    EXPECT_EQ(HeapBytesInUse(), Before);
    EXPECT_EQ(ValuesOf(B), (Ints{1, 2, 3}));
  }
}

TEST(PlasticArrayPositionalDeathTest, Preconditions) {
  const auto Fails = [](auto Body) {
    EXPECT_EXIT(RunAsProgram(Body), testing::ExitedWithCode(217),
                "^error: assertion failed \\(.*plasticarray_positional\\.h:[0-9]+\\)\n");
  };
  const auto Emptied = [] {
    IntArray A = IntsOf({1});
    A.Pop();
    return A;
  };
  Fails([] { IntsOf({1, 2}).InsertAt(3, 0); });
  // Emptied has a block but length 0, so index 1 fails, unlike a container without a block, where
  // any index appends.
  Fails([&] { Emptied().InsertAt(1, 0); });
  Fails([] { IntArray().RemoveAt(0); });
  Fails([&] { Emptied().RemoveAt(0); });
  Fails([] { IntsOf({1, 2}).RemoveAt(2); });
  Fails([] { IntArray().RemoveShiftLeftInsert(0, 0, 0); });
  Fails([] { IntsOf({1, 2, 3}).RemoveShiftLeftInsert(2, 1, 0); });
  Fails([] { IntsOf({1, 2, 3}).RemoveShiftLeftInsert(0, 3, 0); });
}

}  // namespace

}  // namespace plasticarray::unittests

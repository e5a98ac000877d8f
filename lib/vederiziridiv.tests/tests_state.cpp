// State queries, appending, popping, element access and length control.

#include <cstdint>

#include "plasticarray/checks.h"
#include "plasticarray/heap.h"
#include "plasticarray/suite.h"

namespace plasticarray::selftests {

// Covers state queries, push and pop, indexed and last-item access, and length and capacity
// control on TIntArray. Most tests compare GetFilledLength (through Signed) and item values after
// each step. TestPrepareAndGrowFor reads HeapBytesInUse just before and just after a run of
// pushes, so an unchanged figure means the pushes fit the room reserved beforehand.
// CountAscendingFromOne then walks the container with its enumerator to confirm the pushed values
// 1, 2, ... survived in order.
void TestEmptyState() {
  TIntArray A;
  // A default-constructed container has no block, so all three queries must answer from that
  // alone.
  AssertTrue(A.GetIsEmpty(), "TestEmptyState: new array should be empty");
  AssertFalse(A.GetIsNotEmpty(), "TestEmptyState: new array IsNotEmpty should be false");
  AssertEquals(Signed(A.GetFilledLength()), 0, "TestEmptyState: new array Length should be 0");
}

void TestPushAndLength() {
  TIntArray A;
  for (std::int32_t I = 1; I <= 10; ++I) {
    A.Push(I);
    // The length is checked after every push, so the first allocation and any later growth are all
    // covered.
    AssertEquals(Signed(A.GetFilledLength()), I, {"TestPushAndLength: length after push ", I});
  }
  AssertFalse(A.GetIsEmpty(), "TestPushAndLength: should not be empty after pushes");
  AssertTrue(A.GetIsNotEmpty(), "TestPushAndLength: IsNotEmpty should be true after pushes");
}

void TestPopBasic() {
  TIntArray A;
  std::int32_t V = 0;
  A.Push(42);
  A.Push(99);
  // Pop hands back the most recently pushed item: 99 first, then 42.
  A.Pop(V);
  AssertEquals(V, 99, "TestPopBasic: popped wrong value");
  AssertEquals(Signed(A.GetFilledLength()), 1, "TestPopBasic: length after pop");
  A.Pop(V);
  AssertEquals(V, 42, "TestPopBasic: popped wrong value (second pop)");
  AssertTrue(A.GetIsEmpty(), "TestPopBasic: should be empty after popping all");
}

void TestEmptyProcedure() {
  TIntArray A;
  A.Push(1);
  A.Push(2);
  A.Push(3);
  A.Empty();
  AssertTrue(A.GetIsEmpty(), "TestEmptyProcedure: should be empty after Empty()");
  AssertEquals(Signed(A.GetFilledLength()), 0, "TestEmptyProcedure: Length should be 0 after Empty()");
}

void TestItemsReadWrite() {
  TIntArray A;
  for (std::int32_t I = 0; I <= 9; ++I) A.Push(I * 10);
  for (std::int32_t I = 0; I <= 9; ++I)
    AssertEquals(A.GetItem(static_cast<std::uint32_t>(I)), I * 10, {"TestItemsReadWrite: read item[", I, "]"});
  // Each slot is overwritten with ten times its old value, 0 to 900, and then read back.
  for (std::int32_t I = 0; I <= 9; ++I) A.SetItem(static_cast<std::uint32_t>(I), I * 100);
  for (std::int32_t I = 0; I <= 9; ++I)
    AssertEquals(A.GetItem(static_cast<std::uint32_t>(I)), I * 100,
                 {"TestItemsReadWrite: read after write item[", I, "]"});
}

void TestLastProperty() {
  TIntArray A;
  A.Push(1);
  A.Push(2);
  A.Push(3);
  AssertEquals(A.GetLast(), 3, "TestLastProperty: Last should be 3");
  // SetLast overwrites the last slot in place rather than appending.
  A.SetLast(99);
  AssertEquals(A.GetLast(), 99, "TestLastProperty: Last after write should be 99");
  AssertEquals(Signed(A.GetFilledLength()), 3, "TestLastProperty: Length should not change after Last write");
}

void TestSetLength() {
  TIntArray A;
  // New integer items hold whatever bytes the block held, so this test checks lengths only, never
  // values.
  A.SetFilledLength(5);
  AssertEquals(Signed(A.GetFilledLength()), 5, "TestSetLength: length after set");
  A.SetFilledLength(10);
  AssertEquals(Signed(A.GetFilledLength()), 10, "TestSetLength: length after grow");
  A.SetFilledLength(3);
  AssertEquals(Signed(A.GetFilledLength()), 3, "TestSetLength: length after shrink");
  // After shrinking to 3, the pushes append from index 3 onward, giving 3 + 5 = 8.
  for (std::int32_t I = 1; I <= 5; ++I) A.Push(I);
  AssertEquals(Signed(A.GetFilledLength()), 8, "TestSetLength: length after push following shrink");
}

namespace {

// Walks A expecting 1, 2, ... in order; returns how many values it saw.
std::int32_t CountAscendingFromOne(TIntArray& A) {
  std::int32_t Count = 0;
  std::int32_t V = 0;
  TIntArray::TEnumerator E = A.GetEnumerator();
  while (E.MoveNext()) {
    E.Current(V);
    ++Count;
    AssertEquals(V, Count, {"TestPrepareAndGrowFor: value at position ", Count});
  }
  return Count;
}

}  // namespace

void TestPrepareAndGrowFor() {
  TIntArray A;
  std::uint64_t Before = 0;
  std::uint64_t After = 0;

  A.Prepare(20);
  // Before is read after Prepare, so the reservation's own allocation is excluded and only the 20
  // pushes are measured.
  Before = HeapBytesInUse();
  for (std::int32_t I = 1; I <= 20; ++I) A.Push(I);
  After = HeapBytesInUse();
  AssertTrue(After == Before, "TestPrepareAndGrowFor: Prepare(20) should prevent reallocation during 20 pushes");
  AssertEquals(Signed(A.GetFilledLength()), 20,
               "TestPrepareAndGrowFor: length after pushing 20 items following Prepare(20)");
  AssertEquals(CountAscendingFromOne(A), 20, "TestPrepareAndGrowFor: enumerated 20 items after Prepare");

  A.Empty();
  // With the container emptied, GrowFor(15) must reserve room for 15 items beyond the current
  // length of 0.
  A.GrowFor(15);
  Before = HeapBytesInUse();
  for (std::int32_t I = 1; I <= 15; ++I) A.Push(I);
  After = HeapBytesInUse();
  AssertTrue(After == Before, "TestPrepareAndGrowFor: GrowFor(15) should prevent reallocation during 15 pushes");
  AssertEquals(Signed(A.GetFilledLength()), 15,
               "TestPrepareAndGrowFor: length after pushing 15 items following GrowFor(15)");
  AssertEquals(CountAscendingFromOne(A), 15, "TestPrepareAndGrowFor: enumerated 15 items after GrowFor");

  A.Empty();
  for (std::int32_t I = 1; I <= 5; ++I) A.Push(I);
  // Five items plus GrowFor(10) must make room for 15 in all, which covers pushing 6 to 15.
  A.GrowFor(10);
  Before = HeapBytesInUse();
  for (std::int32_t I = 6; I <= 15; ++I) A.Push(I);
  After = HeapBytesInUse();
  AssertTrue(After == Before,
             "TestPrepareAndGrowFor: GrowFor(10) with 5 existing items should prevent reallocation during 10 more "
             "pushes");
  AssertEquals(Signed(A.GetFilledLength()), 15, "TestPrepareAndGrowFor: length after GrowFor with existing items");

  A.Empty();
  A.Prepare(20);
  // A smaller Prepare after a larger one must keep the room for 20.
  A.Prepare(5);
  Before = HeapBytesInUse();
  for (std::int32_t I = 1; I <= 20; ++I) A.Push(I);
  After = HeapBytesInUse();
  AssertTrue(After == Before, "TestPrepareAndGrowFor: Prepare(5) after Prepare(20) should not shrink capacity");
  AssertEquals(Signed(A.GetFilledLength()), 20, "TestPrepareAndGrowFor: length after idempotent Prepare");

  A.Empty();
  // After Squeeze on the empty container, Prepare(10) must reserve room again.
  A.Squeeze();
  A.Prepare(10);
  Before = HeapBytesInUse();
  for (std::int32_t I = 1; I <= 10; ++I) A.Push(I);
  After = HeapBytesInUse();
  AssertTrue(After == Before,
             "TestPrepareAndGrowFor: Prepare(10) after Squeeze should prevent reallocation during 10 pushes");
  AssertEquals(Signed(A.GetFilledLength()), 10, "TestPrepareAndGrowFor: length after Squeeze+Prepare");
}

void TestSqueeze() {
  TIntArray A;
  for (std::int32_t I = 1; I <= 100; ++I) A.Push(I);
  A.Empty();
  // Squeeze after emptying a 100-item container must leave it empty and still able to take pushes.
  A.Squeeze();
  AssertTrue(A.GetIsEmpty(), "TestSqueeze: should still be empty after Squeeze");
  A.Push(7);
  AssertEquals(Signed(A.GetFilledLength()), 1, "TestSqueeze: can push after squeeze");
  AssertEquals(A.GetItem(0), 7, "TestSqueeze: value after squeeze+push");
}

}  // namespace plasticarray::selftests

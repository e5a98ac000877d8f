// Hand-over as plain arrays, sorting, shuffling and binary search.

#include <cstdint>

#include "plasticarray/checks.h"
#include "plasticarray/suite.h"
#include "plasticarray/walks.h"

namespace plasticarray::selftests {

namespace {

// Checks sorting, shuffling, binary search and hand-over to plain arrays on the integer container.
// Each test builds a fresh TIntArray, calls one operation and compares lengths and items. Order is
// checked through AssertOrderedWalk: the two local wrappers pass it false for the ascending check
// and true for the descending one. Lengths go through Signed or LengthOf so they compare with
// 32-bit signed expected values.
void AssertAscendingWalk(TIntArray& A, const TMessage& M) { AssertOrderedWalk(A, false, M); }
void AssertDescendingWalk(TIntArray& A, const TMessage& M) { AssertOrderedWalk(A, true, M); }

// Plain-array lengths are narrowed to 32 signed bits here; the arrays built in this file hold five
// items, so the cast cannot truncate.
std::int32_t LengthOf(const TIntArray::TArray& X) { return static_cast<std::int32_t>(X.Length()); }

}  // namespace

void TestDistill() {
  TIntArray A;
  TIntArray::TArray D;
  for (std::int32_t I = 1; I <= 5; ++I) A.Push(I * 11);
  // The pushes were 11, 22, 33, 44, 55, so D must hold them in that order, for example D[4] = (4 +
  // 1) * 11 = 55, while A is left empty.
  A.Distill(D);
  AssertTrue(A.GetIsEmpty(), "TestDistill: PlasticArray should be empty after Distill");
  AssertEquals(LengthOf(D), 5, "TestDistill: distilled array length");
  const std::int32_t Last = LengthOf(D) - 1;
  for (std::int32_t I = 0; I <= Last; ++I)
    AssertEquals(D[I], (I + 1) * 11, {"TestDistill: distilled[", I, "]"});
}

void TestCopy() {
  TIntArray A;
  TIntArray::TArray C;
  for (std::int32_t I = 1; I <= 5; ++I) A.Push(I);
  // Unlike Distill, Copy must leave A's five items in place while C receives 1 to 5.
  A.Copy(C);
  AssertEquals(Signed(A.GetFilledLength()), 5, "TestCopy: original length unchanged");
  AssertEquals(LengthOf(C), 5, "TestCopy: copied array length");
  const std::int32_t Last = LengthOf(C) - 1;
  for (std::int32_t I = 0; I <= Last; ++I) AssertEquals(C[I], I + 1, {"TestCopy: copied[", I, "]"});
}

void TestSortWithCompareFunc() {
  TIntArray A = MakeIntArray({5, 3, 1, 4, 2});
  A.Sort(IntAscending);
  AssertEquals(Signed(A.GetFilledLength()), 5, "TestSortWithCompareFunc: length preserved");
  AssertAscendingWalk(A, "TestSortWithCompareFunc: not sorted ascending");
  // The second sort starts from ascending order, so IntDescending has to reverse every item: 1, 2,
  // 3, 4, 5 becomes 5, 4, 3, 2, 1.
  A.Sort(IntDescending);
  AssertDescendingWalk(A, "TestSortWithCompareFunc: not sorted descending");
}

void TestSortDefault() {
  TIntArray A = MakeIntArray({9, 1, 5, 3, 7, 2, 8, 4, 6, 0});
  A.Sort();
  AssertEquals(Signed(A.GetFilledLength()), 10, "TestSortDefault: length preserved");
  AssertAscendingWalk(A, "TestSortDefault: not sorted");
}

void TestSortAlreadySorted() {
  TIntArray A = MakeIntArray({1, 2, 3, 4, 5});
  A.Sort();
  AssertAscendingWalk(A, "TestSortAlreadySorted: not sorted");
}

void TestSortReversed() {
  TIntArray A = MakeIntArray({5, 4, 3, 2, 1});
  A.Sort();
  AssertAscendingWalk(A, "TestSortReversed: not sorted");
}

void TestSortDuplicates() {
  TIntArray A = MakeIntArray({3, 1, 2, 1, 3, 2});
  A.Sort();
  AssertEquals(Signed(A.GetFilledLength()), 6, "TestSortDuplicates: length preserved");
  AssertAscendingWalk(A, "TestSortDuplicates: not sorted");
}

void TestSortSingleElement() {
  TIntArray A;
  A.Push(42);
  A.Sort();
  AssertEquals(Signed(A.GetFilledLength()), 1, "TestSortSingleElement: length");
  AssertEquals(A.GetItem(0), 42, "TestSortSingleElement: value preserved");
}

void TestSortSubrange() {
  TIntArray A = MakeIntArray({5, 3, 1, 4, 2});
  // Only the middle of {5, 3, 1, 4, 2} may be reordered: the checks need [1] <= [2] <= [3], with
  // the 5 and 2 at both ends untouched.
  A.SortSubrange(1, 3);
  AssertEquals(A.GetItem(0), 5, "TestSortSubrange: [0] outside range unchanged");
  AssertEquals(A.GetItem(4), 2, "TestSortSubrange: [4] outside range unchanged");
  AssertTrue(A.GetItem(1) <= A.GetItem(2), "TestSortSubrange: [1]<=[2]");
  AssertTrue(A.GetItem(2) <= A.GetItem(3), "TestSortSubrange: [2]<=[3]");
}

void TestSortSubrangeWithFunc() {
  TIntArray A = MakeIntArray({5, 3, 1, 4, 2});
  A.SortSubrange(1, 3, IntAscending);
  AssertEquals(A.GetItem(0), 5, "TestSortSubrangeWithFunc: [0] outside range unchanged");
  AssertEquals(A.GetItem(4), 2, "TestSortSubrangeWithFunc: [4] outside range unchanged");
  AssertTrue(A.GetItem(1) <= A.GetItem(2), "TestSortSubrangeWithFunc: [1]<=[2]");
  AssertTrue(A.GetItem(2) <= A.GetItem(3), "TestSortSubrangeWithFunc: [2]<=[3]");
}

void TestSortStability() {
  // Nine items, three each of 1, 2 and 3. After sorting, each value is counted, so a lost,
  // duplicated or foreign item shows up as a wrong count or a Fail.
  TIntArray A = MakeIntArray({2, 1, 3, 1, 2, 3, 1, 2, 3});
  A.Sort();
  std::int32_t Ones = 0;
  std::int32_t Twos = 0;
  std::int32_t Threes = 0;
  std::int32_t V = 0;
  TIntArray::TEnumerator E = A.GetEnumerator();
  while (E.MoveNext()) {
    E.Current(V);
    switch (V) {
      case 1: ++Ones; break;
      case 2: ++Twos; break;
      case 3: ++Threes; break;
      default: Fail(TMessage("TestSortStability: unexpected value ", V).Build());
    }
  }
  AssertEquals(Ones, 3, "TestSortStability: three 1s");
  AssertEquals(Twos, 3, "TestSortStability: three 2s");
  AssertEquals(Threes, 3, "TestSortStability: three 3s");
}

void TestShuffle() {
  TIntArray A;
  // Items 0 to 99 sum to 99 * 100 / 2 = 4950. Shuffle must keep that sum and the length, and
  // sorting the result must give ascending order again.
  for (std::int32_t I = 0; I <= 99; ++I) A.Push(I);
  A.Shuffle();
  AssertEquals(Signed(A.GetFilledLength()), 100, "TestShuffle: length preserved");
  AssertEquals(SumByWalk(A), 4950, "TestShuffle: sum of shuffled elements must equal sum of original");
  A.Sort();
  AssertAscendingWalk(A, "TestShuffle: not sorted after sort post-shuffle");
}

void TestFind() {
  // All items are distinct and ascending, so each target has exactly one match: 1 at 0, 7 at 3, 13
  // at 6.
  TIntArray A = MakeIntArray({1, 3, 5, 7, 9, 11, 13});
  std::uint32_t Idx = 0;
  Idx = A.Find(1);
  AssertEquals(Signed(Idx), 0, "TestFind: Find(1)");
  Idx = A.Find(7);
  AssertEquals(Signed(Idx), 3, "TestFind: Find(7)");
  Idx = A.Find(13);
  AssertEquals(Signed(Idx), 6, "TestFind: Find(13)");
  // The emptied container is reused for the one-item case, where index 0 is the only possible
  // probe.
  A.Empty();
  A.Push(42);
  Idx = A.Find(42);
  AssertEquals(Signed(Idx), 0, "TestFind: Find in single-element array");
}

}  // namespace plasticarray::selftests

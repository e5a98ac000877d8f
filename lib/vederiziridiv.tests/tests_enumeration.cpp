// Enumeration (also while the walked container grows), copy-on-write
// sharing, the string container and a large data set.

#include <cstdint>

#include "plasticarray/bytestring.h"
#include "plasticarray/checks.h"
#include "plasticarray/suite.h"
#include "plasticarray/walks.h"

namespace plasticarray::selftests {

// Sums through one enumerator: 1 + 2 + 3 + 4 + 5 = 15. After Empty the walk yields nothing, so the
// sum stays 0.
void TestEnumerator() {
  TIntArray A;
  std::int32_t Sum = 0;
  for (std::int32_t I = 1; I <= 5; ++I) A.Push(I);
  Sum = SumByWalk(A);
  AssertEquals(Sum, 15, "TestEnumerator: sum via for-in");
  A.Empty();
  Sum = SumByWalk(A);
  AssertEquals(Sum, 0, "TestEnumerator: sum over empty array");
}

// The enumerator must also visit items pushed during the walk. Each value up to 6 appends its
// double: 1, 2 and 3 add 2, 4 and 6; those add 4, 8 and 12; the 4 at item 6 adds 8. The last three
// values exceed 6 and add nothing, so the walk stops at 10 items.
void TestEnumeratorLiveMutationAppend() {
  TIntArray A;
  std::int32_t V = 0;
  A.Push(1);
  A.Push(2);
  A.Push(3);
  TIntArray::TEnumerator E = A.GetEnumerator();
  while (E.MoveNext()) {
    E.Current(V);
    if (V <= 6) A.Push(V * 2);
  }
  AssertEquals(Signed(A.GetFilledLength()), 10, "TestEnumeratorLiveMutationAppend: length after live appends");
  AssertEquals(A.GetItem(0), 1, "TestEnumeratorLiveMutationAppend: [0]");
  AssertEquals(A.GetItem(1), 2, "TestEnumeratorLiveMutationAppend: [1]");
  AssertEquals(A.GetItem(2), 3, "TestEnumeratorLiveMutationAppend: [2]");
  AssertEquals(A.GetItem(3), 2, "TestEnumeratorLiveMutationAppend: [3] appended from 1");
  AssertEquals(A.GetItem(4), 4, "TestEnumeratorLiveMutationAppend: [4] appended from 2");
  AssertEquals(A.GetItem(5), 6, "TestEnumeratorLiveMutationAppend: [5] appended from 3");
  AssertEquals(A.GetItem(6), 4, "TestEnumeratorLiveMutationAppend: [6] appended from 2");
  AssertEquals(A.GetItem(7), 8, "TestEnumeratorLiveMutationAppend: [7] appended from 4");
  AssertEquals(A.GetItem(8), 12, "TestEnumeratorLiveMutationAppend: [8] appended from 6");
  AssertEquals(A.GetItem(9), 8, "TestEnumeratorLiveMutationAppend: [9] appended from 4");
}

// B = A leaves both holders on one block. The write to B must give B its own copy first, so A[0]
// stays 1 and both keep five items.
void TestCopyOnWrite() {
  TIntArray A;
  TIntArray B;
  for (std::int32_t I = 1; I <= 5; ++I) A.Push(I);
  B = A;
  B.SetItem(0, 99);
  AssertEquals(A.GetItem(0), 1, "TestCopyOnWrite: A[0] must not be affected by write to B");
  AssertEquals(B.GetItem(0), 99, "TestCopyOnWrite: B[0] should be 99");
  AssertEquals(Signed(A.GetFilledLength()), 5, "TestCopyOnWrite: A length unchanged");
  AssertEquals(Signed(B.GetFilledLength()), 5, "TestCopyOnWrite: B length unchanged");
}

// An append through a sharing holder must also copy first: B grows to 3 while A stays at 2.
void TestCopyOnWritePush() {
  TIntArray A;
  TIntArray B;
  A.Push(1);
  A.Push(2);
  B = A;
  B.Push(3);
  AssertEquals(Signed(A.GetFilledLength()), 2, "TestCopyOnWritePush: A length should remain 2");
  AssertEquals(Signed(B.GetFilledLength()), 3, "TestCopyOnWritePush: B length should be 3");
}

// With three holders on one block, writing through C must leave both A and B on the old values.
void TestCopyOnWriteMultipleRefs() {
  TIntArray A;
  TIntArray B;
  TIntArray C;
  A.Push(10);
  A.Push(20);
  B = A;
  C = A;
  C.SetItem(0, 77);
  AssertEquals(A.GetItem(0), 10, "TestCopyOnWriteMultipleRefs: A[0] unchanged");
  AssertEquals(B.GetItem(0), 10, "TestCopyOnWriteMultipleRefs: B[0] unchanged");
  AssertEquals(C.GetItem(0), 77, "TestCopyOnWriteMultipleRefs: C[0] is 77");
}

// Pops come back in reverse push order. The message numbers the step as 21 - I, so the first pop,
// which expects 20, is step 1.
void TestPushPopRoundTrip() {
  TIntArray A;
  std::int32_t V = 0;
  for (std::int32_t I = 1; I <= 20; ++I) A.Push(I);
  for (std::int32_t I = 20; I >= 1; --I) {
    A.Pop(V);
    AssertEquals(V, I, {"TestPushPopRoundTrip: pop at step ", 21 - I});
  }
  AssertTrue(A.GetIsEmpty(), "TestPushPopRoundTrip: empty after full pop round-trip");
}

void TestStringArray() {
  TStrArray A;
  std::uint32_t Idx = 0;
  bool Found = false;
  rt::ByteString V;
  A.Push("banana");
  A.Push("apple");
  A.Push("cherry");
  AssertEquals(Signed(A.GetFilledLength()), 3, "TestStringArray: length");
  AssertEquals(A.GetItem(0), "banana", "TestStringArray: [0]");
  AssertEquals(A.GetItem(1), "apple", "TestStringArray: [1]");
  // Sort with no compare function must turn banana, apple, cherry into apple, banana, cherry.
  A.Sort();
  AssertEquals(A.GetItem(0), "apple", "TestStringArray: sorted [0]");
  AssertEquals(A.GetItem(1), "banana", "TestStringArray: sorted [1]");
  AssertEquals(A.GetItem(2), "cherry", "TestStringArray: sorted [2]");
  Found = A.Contains("banana", Idx);
  AssertTrue(Found, "TestStringArray: Contains banana");
  AssertEquals(Signed(Idx), 1, "TestStringArray: banana index after sort");
  Idx = A.Find("cherry");
  AssertEquals(Signed(Idx), 2, "TestStringArray: Find cherry");
  // V is cleared so that only the walk can leave the last item, cherry, in it.
  V = "";
  TStrArray::TEnumerator E = A.GetEnumerator();
  while (E.MoveNext()) E.Current(V);
  AssertEquals(V, "cherry", "TestStringArray: last element via for-in");
}

// Pushes 100000 values in ascending order. Sort must keep them ordered, which the walk checks item
// by item against each predecessor.
void TestLargeDataset() {
  TIntArray A;
  for (std::int32_t I = 1; I <= 100000; ++I) A.Push(I);
  AssertEquals(Signed(A.GetFilledLength()), 100000, "TestLargeDataset: length after 100k pushes");
  AssertEquals(A.GetItem(0), 1, "TestLargeDataset: first element");
  AssertEquals(A.GetItem(99999), 100000, "TestLargeDataset: last element");
  A.Sort();
  AssertOrderedWalk(A, false, "TestLargeDataset: not sorted");
}

}  // namespace plasticarray::selftests

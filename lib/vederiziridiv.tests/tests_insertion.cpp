// Positional insertion and removal; value search, removal and replacement.

#include <cstdint>

#include "plasticarray/checks.h"
#include "plasticarray/suite.h"

namespace plasticarray::selftests {

// Exercises positional insertion and removal, and value-based search, removal and replacement, on
// the integer container. Each test builds a TIntArray with MakeIntArray or Push, applies one
// operation, then reads each slot with GetItem to pin down exactly which items moved. The expected
// values fix behaviour the names do not show: Remove and Replace act on the later of two matches,
// RemoveAll acts on every match, and RemoveAllTrailing acts only on the run at the end. An absent
// value must leave the length unchanged.
void TestInsertAt() {
  TIntArray A = MakeIntArray({1, 2, 3, 4, 5});
  A.InsertAt(2, 99);
  AssertEquals(Signed(A.GetFilledLength()), 6, "TestInsertAt: length after insert");
  AssertEquals(A.GetItem(0), 1, "TestInsertAt: [0]");
  AssertEquals(A.GetItem(1), 2, "TestInsertAt: [1]");
  AssertEquals(A.GetItem(2), 99, "TestInsertAt: [2] should be inserted value");
  AssertEquals(A.GetItem(3), 3, "TestInsertAt: [3] shifted");
  AssertEquals(A.GetItem(4), 4, "TestInsertAt: [4] shifted");
  AssertEquals(A.GetItem(5), 5, "TestInsertAt: [5] shifted");
  // The array is now {1, 2, 99, 3, 4, 5}; inserting at 0 must shift all six items up.
  A.InsertAt(0, 0);
  AssertEquals(A.GetItem(0), 0, "TestInsertAt: insert at [0]");
  AssertEquals(Signed(A.GetFilledLength()), 7, "TestInsertAt: length after insert at 0");
  // An index equal to the length (7 here) is accepted and appends, so 100 lands in the new last
  // slot, index 7.
  A.InsertAt(A.GetFilledLength(), 100);
  AssertEquals(A.GetItem(A.GetFilledLength() - 1), 100, "TestInsertAt: insert at end");
}

void TestInsertAtBoundaries() {
  TIntArray A;
  A.Push(5);
  // Inserting before the only item must move that item to index 1 rather than overwrite it.
  A.InsertAt(0, 1);
  AssertEquals(Signed(A.GetFilledLength()), 2, "TestInsertAtBoundaries: length");
  AssertEquals(A.GetItem(0), 1, "TestInsertAtBoundaries: new first");
  AssertEquals(A.GetItem(1), 5, "TestInsertAtBoundaries: shifted");
}

void TestRemoveAt() {
  TIntArray A = MakeIntArray({10, 20, 30, 40, 50});
  A.RemoveAt(2);
  AssertEquals(Signed(A.GetFilledLength()), 4, "TestRemoveAt: length after remove");
  AssertEquals(A.GetItem(0), 10, "TestRemoveAt: [0]");
  AssertEquals(A.GetItem(1), 20, "TestRemoveAt: [1]");
  AssertEquals(A.GetItem(2), 40, "TestRemoveAt: [2] shifted");
  AssertEquals(A.GetItem(3), 50, "TestRemoveAt: [3] shifted");
  // From {10, 20, 40, 50}, removing index 0 leaves {20, 40, 50}; removing the last index then
  // leaves {20, 40}.
  A.RemoveAt(0);
  AssertEquals(A.GetItem(0), 20, "TestRemoveAt: remove first");
  AssertEquals(Signed(A.GetFilledLength()), 3, "TestRemoveAt: length after remove first");
  A.RemoveAt(A.GetFilledLength() - 1);
  AssertEquals(Signed(A.GetFilledLength()), 2, "TestRemoveAt: length after remove last");
  AssertEquals(A.GetItem(A.GetFilledLength() - 1), 40, "TestRemoveAt: last after remove last");
}

void TestRemoveAtAllElements() {
  TIntArray A = MakeIntArray({42});
  // Removing the sole item must bring the length to zero.
  A.RemoveAt(0);
  AssertTrue(A.GetIsEmpty(), "TestRemoveAtAllElements: empty after removing sole element");
}

void TestRemove() {
  TIntArray A = MakeIntArray({1, 2, 3, 2, 4});
  // {1, 2, 3, 2, 4} has 2 at indices 1 and 3; the expected {1, 2, 3, 4} shows that the 2 at index
  // 3 is the one removed.
  A.Remove(2);
  AssertEquals(Signed(A.GetFilledLength()), 4, "TestRemove: length after remove");
  AssertEquals(A.GetItem(0), 1, "TestRemove: [0]");
  AssertEquals(A.GetItem(1), 2, "TestRemove: [1] should still be present (first occurrence)");
  AssertEquals(A.GetItem(2), 3, "TestRemove: [2]");
  AssertEquals(A.GetItem(3), 4, "TestRemove: [3]");
  // Removing an absent value changes nothing and raises no error.
  A.Remove(99);
  AssertEquals(Signed(A.GetFilledLength()), 4, "TestRemove: length unchanged for absent value");
}

void TestRemoveAll() {
  TIntArray A = MakeIntArray({1, 2, 1, 2, 1});
  // Every 1 goes, so {1, 2, 1, 2, 1} becomes {2, 2}; removing 2 afterwards empties the container.
  A.RemoveAll(1);
  AssertEquals(Signed(A.GetFilledLength()), 2, "TestRemoveAll: length after RemoveAll");
  AssertEquals(A.GetItem(0), 2, "TestRemoveAll: [0]");
  AssertEquals(A.GetItem(1), 2, "TestRemoveAll: [1]");
  A.RemoveAll(99);
  AssertEquals(Signed(A.GetFilledLength()), 2, "TestRemoveAll: unchanged for absent value");
  A.RemoveAll(2);
  AssertTrue(A.GetIsEmpty(), "TestRemoveAll: empty after removing all items");
}

void TestRemoveAllTrailing() {
  TIntArray A = MakeIntArray({1, 2, 3, 0, 0, 0});
  // Only the run of matches at the end is cut, so {1, 2, 3, 0, 0, 0} keeps its first three items.
  A.RemoveAllTrailing(0);
  AssertEquals(Signed(A.GetFilledLength()), 3, "TestRemoveAllTrailing: length after removing trailing zeros");
  AssertEquals(A.GetItem(0), 1, "TestRemoveAllTrailing: [0]");
  AssertEquals(A.GetItem(1), 2, "TestRemoveAllTrailing: [1]");
  AssertEquals(A.GetItem(2), 3, "TestRemoveAllTrailing: [2]");
  A.RemoveAllTrailing(99);
  AssertEquals(Signed(A.GetFilledLength()), 3, "TestRemoveAllTrailing: no trailing match");
  A = MakeIntArray({0, 0, 0});
  A.RemoveAllTrailing(0);
  AssertTrue(A.GetIsEmpty(), "TestRemoveAllTrailing: all trailing removed");
  // Zeros before a non-matching item survive: {0, 1, 0, 0} becomes {0, 1} because the scan from
  // the end stops at the 1.
  A = MakeIntArray({0, 1, 0, 0});
  A.RemoveAllTrailing(0);
  AssertEquals(Signed(A.GetFilledLength()), 2, "TestRemoveAllTrailing: stops at non-matching");
  AssertEquals(A.GetItem(0), 0, "TestRemoveAllTrailing: leading zero preserved");
  AssertEquals(A.GetItem(1), 1, "TestRemoveAllTrailing: middle preserved");
}

void TestReplace() {
  TIntArray A = MakeIntArray({1, 2, 3, 2, 4});
  // Only one match changes: in {1, 2, 3, 2, 4} the 2 at index 3 becomes 99 and the 2 at index 1
  // stays.
  A.Replace(2, 99);
  AssertEquals(Signed(A.GetFilledLength()), 5, "TestReplace: length unchanged");
  AssertEquals(A.GetItem(0), 1, "TestReplace: [0]");
  AssertEquals(A.GetItem(1), 2, "TestReplace: [1] first occurrence still present");
  AssertEquals(A.GetItem(2), 3, "TestReplace: [2]");
  AssertEquals(A.GetItem(3), 99, "TestReplace: [3] last occurrence replaced");
  AssertEquals(A.GetItem(4), 4, "TestReplace: [4]");
  A.Replace(77, 88);
  AssertEquals(Signed(A.GetFilledLength()), 5, "TestReplace: length unchanged for absent value");
}

void TestContains() {
  TIntArray A = MakeIntArray({10, 20, 30, 40, 50});
  std::uint32_t Idx = 0;
  AssertTrue(A.Contains(30), "TestContains: should contain 30");
  AssertFalse(A.Contains(99), "TestContains: should not contain 99");
  // The index form reports the position through Idx; Idx is checked only for the value that is
  // found.
  AssertTrue(A.Contains(30, Idx), "TestContains: Contains with index should return true for 30");
  AssertEquals(Signed(Idx), 2, "TestContains: index of 30 should be 2");
  AssertFalse(A.Contains(99, Idx), "TestContains: Contains with index should return false for 99");
}

void TestRemoveShiftLeftInsert() {
  TIntArray A = MakeIntArray({1, 2, 3, 4, 5});
  // Removing index 1 and inserting at index 3 shifts the items between them left by one. {1, 2, 3,
  // 4, 5} becomes {1, 3, 4, 99, 5}: the 5 beyond the insert index stays put and the length is
  // unchanged.
  A.RemoveShiftLeftInsert(1, 3, 99);
  AssertEquals(Signed(A.GetFilledLength()), 5, "TestRemoveShiftLeftInsert: length unchanged");
  AssertEquals(A.GetItem(0), 1, "TestRemoveShiftLeftInsert: [0]");
  AssertEquals(A.GetItem(1), 3, "TestRemoveShiftLeftInsert: [1]");
  AssertEquals(A.GetItem(2), 4, "TestRemoveShiftLeftInsert: [2]");
  AssertEquals(A.GetItem(3), 99, "TestRemoveShiftLeftInsert: [3]");
  AssertEquals(A.GetItem(4), 5, "TestRemoveShiftLeftInsert: [4]");
  A = MakeIntArray({1, 2, 3});
  // With equal indices nothing shifts and the call overwrites that slot, so {1, 2, 3} becomes {1,
  // 99, 3}.
  A.RemoveShiftLeftInsert(1, 1, 99);
  AssertEquals(Signed(A.GetFilledLength()), 3, "TestRemoveShiftLeftInsert: identity length");
  AssertEquals(A.GetItem(0), 1, "TestRemoveShiftLeftInsert: identity [0]");
  AssertEquals(A.GetItem(1), 99, "TestRemoveShiftLeftInsert: identity [1]");
  AssertEquals(A.GetItem(2), 3, "TestRemoveShiftLeftInsert: identity [2]");
}

}  // namespace plasticarray::selftests

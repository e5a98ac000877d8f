/*
 * Tests the value searches Contains, Remove, RemoveAll, RemoveAllTrailing and Replace over
 * integer, Tracked and string containers. Edits are checked by their resulting values, by the
 * block they leave in place, and by Tracked's event log, while RecordingUtils logs each Equals
 * call to fix the scan direction and argument order. A shared block must stay shared while nothing
 * matches and be un-shared once a match is found, and HeapBytesInUse confirms nothing is left
 * allocated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "plasticarray/arrays.h"
#include "plasticarray/heap.h"

namespace plasticarray::unittests {

namespace {

IntArray Of(const Ints& Values) {
  IntArray A;
  for (std::int32_t V : Values) A.Push(V);
  return A;
}

struct TEditCase {
  Ints Start;
  std::int32_t Value;
  Ints Expected;
};

// Each case starts from a fresh unshared container; the block must stay, so none of these edits
// reallocates.
void CheckEdits(const std::function<void(IntArray&, std::int32_t)>& Edit, std::initializer_list<TEditCase> Cases) {
  for (const TEditCase& C : Cases) {
    IntArray A = Of(C.Start);
    const void* Block = Access::Block(A);
    Edit(A, C.Value);
    EXPECT_EQ(ValuesOf(A), C.Expected) << "value " << C.Value;
    EXPECT_EQ(Access::Block(A), Block) << "value " << C.Value;  // the block and capacity stay
  }
}

TEST(PlasticArraySearchTest, RemoveTakesTheLastOccurrence) {
  // In {1, 2, 3, 2, 4} the 2 at index 3 goes, not the one at index 1.
  CheckEdits([](IntArray& A, std::int32_t V) { A.Remove(V); },
             {{{1, 2, 3, 2, 4}, 2, {1, 2, 3, 4}},
              {{1, 2, 3, 4}, 99, {1, 2, 3, 4}},
              {{5}, 5, {}},
              {{5, 5}, 5, {5}}});
}

TEST(PlasticArraySearchTest, RemoveAllKeepsTheOrderOfTheRest) {
  CheckEdits([](IntArray& A, std::int32_t V) { A.RemoveAll(V); },
             {{{1, 2, 1, 2, 1}, 1, {2, 2}},
              {{2, 2}, 99, {2, 2}},
              {{2, 2}, 2, {}},
              {{3, 1, 4, 1, 5, 9, 2, 6}, 1, {3, 4, 5, 9, 2, 6}},
              {{1, 2, 3}, 3, {1, 2}},
              {{1, 2, 3}, 1, {2, 3}}});
}

TEST(PlasticArraySearchTest, RemoveAllTrailingStopsAtTheFirstMismatchFromTheEnd) {
  // {0, 1, 0, 0} stops at the 1, so the leading 0 stays.
  CheckEdits([](IntArray& A, std::int32_t V) { A.RemoveAllTrailing(V); },
             {{{1, 2, 3, 0, 0, 0}, 0, {1, 2, 3}},
              {{1, 2, 3}, 99, {1, 2, 3}},
              {{0, 0, 0}, 0, {}},
              {{0, 1, 0, 0}, 0, {0, 1}},
              {{0, 1}, 0, {0, 1}}});
}

TEST(PlasticArraySearchTest, ReplaceOverwritesTheLastOccurrence) {
  CheckEdits([](IntArray& A, std::int32_t V) { A.Replace(V, 99); },
             {{{1, 2, 3, 2, 4}, 2, {1, 2, 3, 99, 4}},
              {{1, 2, 3, 2, 4}, 77, {1, 2, 3, 2, 4}},
              {{2}, 2, {99}}});
}

TEST(PlasticArraySearchTest, ContainsReportsTheHighestMatchingIndex) {
  struct TCase {
    Ints Values;
    std::int32_t Target;
    bool Found;
    std::uint32_t Index;
  };
  const TCase Cases[] = {
      {{10, 20, 30, 40, 50}, 30, true, 2},
      {{10, 20, 30, 40, 50}, 99, false, 4294967295u},
      {{5, 7, 5}, 5, true, 2},
      {{5, 7, 5}, 7, true, 1},
      {{10, 20}, 10, true, 0},
  };
  for (const TCase& C : Cases) {
    const IntArray A = Of(C.Values);
    // The index is overwritten on a miss too, with 4294967295, the largest std::uint32_t.
    std::uint32_t Index = 12345;
    EXPECT_EQ(A.Contains(C.Target, Index), C.Found) << C.Target;
    EXPECT_EQ(Index, C.Index) << C.Target;
    EXPECT_EQ(A.Contains(C.Target), C.Found) << C.Target;
  }
}

TEST(PlasticArraySearchTest, ContainersWithoutElementsFindNothingAndChangeNothing) {
  IntArray Emptied = IntsOf({1, 2});
  Emptied.Empty();
  IntArray None;
  for (IntArray* A : {&None, &Emptied}) {
    const void* Block = Access::Block(*A);
    const std::uint64_t Before = HeapBytesInUse();
    std::uint32_t Index = 0;
    EXPECT_FALSE(A->Contains(0, Index));
    EXPECT_EQ(Index, 4294967295u);
    EXPECT_FALSE(A->Contains(0));
    A->Remove(0);
    A->RemoveAll(0);
    A->RemoveAllTrailing(0);
    A->Replace(0, 1);
    EXPECT_EQ(Access::Block(*A), Block);
    EXPECT_EQ(A->GetFilledLength(), 0u);
    EXPECT_EQ(HeapBytesInUse(), Before);
  }
}

TEST(PlasticArraySearchTest, SharedBlockStaysSharedUntilSomethingIsFound) {
  const std::function<void(IntArray&, std::int32_t)> Operations[] = {
      [](IntArray& B, std::int32_t V) { B.Remove(V); },
      [](IntArray& B, std::int32_t V) { B.RemoveAll(V); },
      [](IntArray& B, std::int32_t V) { B.RemoveAllTrailing(V); },
      [](IntArray& B, std::int32_t V) { B.Replace(V, 99); },
  };
  for (const auto& Run : Operations) {
    IntArray A = IntsOf({1, 2, 3, 4, 5});
    const void* Block = Access::Block(A);
    IntArray B = A;
    const std::uint64_t Before = HeapBytesInUse();
    // 7 matches nothing, so B keeps the shared block and nothing is allocated; 5 matches below and
    // B gets its own block.
    Run(B, 7);
    EXPECT_EQ(Access::Block(B), Block);
    EXPECT_EQ(Access::RefCount(A), 2);
    EXPECT_EQ(HeapBytesInUse(), Before);

    Run(B, 5);
    EXPECT_NE(Access::Block(B), Block);
    EXPECT_EQ(Access::Block(A), Block);
    EXPECT_EQ(Access::RefCount(A), 1);
    EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3, 4, 5}));
    EXPECT_NE(ValuesOf(B), ValuesOf(A));
  }
}

TEST(PlasticArraySearchTest, LifecycleOfEachOperation) {
  struct TCase {
    const char* What;
    Ints Start;
    std::function<void(TrackedArray&)> Run;
    Events Expected;
    Ints Values;
  };
  const Tracked Zero(0), One(1), Two(2), Absent(77), New(99);
  std::uint32_t Index = 0;
  // RemoveAll of 1 in {1, 2, 1, 2, 1} copies 2 into slots 0 and 1, then finalises the three
  // vacated end slots, holding 1, 2, 1; Replace copies only the new value.
  const TCase Cases[] = {
      {"RemoveAll", {1, 2, 1, 2, 1}, [&](TrackedArray& A) { A.RemoveAll(One); },
       Events{"Copy2", "Copy2", "Fin1", "Fin2", "Fin1"}, Ints{2, 2}},
      {"RemoveAll, nothing after the first match", {1, 2, 1}, [&](TrackedArray& A) { A.RemoveAll(Two); },
       Events{"Copy1", "Fin1"}, Ints{1, 1}},
      {"RemoveAllTrailing", {1, 0, 0}, [&](TrackedArray& A) { A.RemoveAllTrailing(Zero); },
       Events{"Fin0", "Fin0"}, Ints{1}},
      {"Remove", {1, 2, 3}, [&](TrackedArray& A) { A.Remove(Two); }, Events{"Copy3", "Fin3"}, Ints{1, 3}},
      {"Replace", {1, 2, 3}, [&](TrackedArray& A) { A.Replace(Two, New); }, Events{"Copy99"}, Ints{1, 99, 3}},
      {"Contains", {1, 2}, [&](TrackedArray& A) { EXPECT_TRUE(A.Contains(Two, Index)); }, Events{}, Ints{1, 2}},
      {"no match", {1, 2},
       [&](TrackedArray& A) {
         A.Remove(Absent);
         A.RemoveAll(Absent);
         A.RemoveAllTrailing(Absent);
         A.Replace(Absent, New);
         EXPECT_FALSE(A.Contains(Absent));
       },
       Events{}, Ints{1, 2}},
  };
  for (const TCase& C : Cases) {
    TrackedArray A;
    for (std::int32_t V : C.Start) A.Push(Tracked(V));
    TakeEvents();
    C.Run(A);
    EXPECT_EQ(TakeEvents(), C.Expected) << C.What;
    EXPECT_EQ(ValuesOf(A), C.Values) << C.What;
    TakeEvents();
  }
}

// Records every Equals call as (element, value).
struct RecordingUtils {
  static std::vector<std::pair<std::int32_t, std::int32_t>>& Calls() {
    // A function-local static, so the log exists before first use; each case clears it before
    // running.
    static std::vector<std::pair<std::int32_t, std::int32_t>> Log;
    return Log;
  }
  static bool Equals(std::int32_t A, std::int32_t B) {
    Calls().emplace_back(A, B);
    return A == B;
  }
  static bool LessThan(std::int32_t A, std::int32_t B) { return A < B; }
  static bool GreaterThan(std::int32_t A, std::int32_t B) { return A > B; }
  static std::int64_t Compare(std::int32_t A, std::int32_t B) { return std::int64_t{A} - B; }
};

TEST(PlasticArraySearchTest, EqualsTakesTheElementFirstInScanOrder) {
  using Recorded = PlasticArray<std::int32_t, RecordingUtils>;
  using TCalls = std::vector<std::pair<std::int32_t, std::int32_t>>;
  struct TCase {
    const char* What;
    std::function<void(Recorded&)> Run;
    TCalls Expected;
  };
  // Contains, Replace and Remove scan from the end, RemoveAll from the front; Contains stops at
  // its first match, and Replace, finding no 9, scans all four.
  const TCase Cases[] = {
      {"Contains", [](Recorded& A) { A.Contains(2); }, {{3, 2}, {2, 2}}},
      {"Replace", [](Recorded& A) { A.Replace(9, 0); }, {{3, 9}, {2, 9}, {1, 9}, {0, 9}}},
      {"Remove", [](Recorded& A) { A.Remove(3); }, {{3, 3}}},
      {"RemoveAll", [](Recorded& A) { A.RemoveAll(1); }, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"RemoveAllTrailing", [](Recorded& A) { A.RemoveAllTrailing(3); }, {{3, 3}, {2, 3}}},
  };
  for (const TCase& C : Cases) {
    Recorded A;
    // The elements are 0..3, so the first value of each logged pair is the element.
    for (std::int32_t V : {0, 1, 2, 3}) A.Push(V);
    RecordingUtils::Calls().clear();
    C.Run(A);
    EXPECT_EQ(RecordingUtils::Calls(), C.Expected) << C.What;
  }
}

TEST(PlasticArraySearchTest, StringElementsKeepTheirCounts) {
  const std::uint64_t Before = HeapBytesInUse();
  {
    StrArray A;
    for (const char* S : {"x", "a", "x", "b", "x", "x"}) A.Push(S);
    StrArray Kept = A;
    // Step by step: x a x b x x, then x a x b, then x c x b, then c b; Kept still holds all six.
    A.RemoveAllTrailing("x");
    A.Replace("a", "c");
    A.RemoveAll("x");
    ASSERT_EQ(A.GetFilledLength(), 2u);
    EXPECT_EQ(A.GetItem(0).View(), "c");
    EXPECT_EQ(A.GetItem(1).View(), "b");
    EXPECT_EQ(Kept.GetFilledLength(), 6u);
    EXPECT_EQ(Kept.GetItem(1).View(), "a");
  }
  // Every string and block is released when the scope ends.
  EXPECT_EQ(HeapBytesInUse(), Before);
}

}  // namespace

}  // namespace plasticarray::unittests

/*
 * Checks the container's enumerators, filtered enumerators and read-only views. Each walks the
 * container itself by position, not a snapshot of its block. Items pushed, removed or un-shared
 * during a walk therefore show up as whatever now sits at the next index, and EnumeratorAccess
 * reads and sets that position. A walk that ends leaves the position one beyond the length, which
 * decides what later growth makes visible. Filtered enumerators own a copy of their filter value,
 * and reads through any of them keep the container's own range checks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "plasticarray/arrays.h"
#include "plasticarray/deathtest.h"
#include "plasticarray/enumeratoraccess.h"

namespace plasticarray::unittests {

namespace {

using TIntEnumerator = IntArray::TEnumerator;
using TIntFiltered = IntArray::TFilteredEnumerator;

// Enumerators and views must stay trivially copyable even over Tracked, whose copies are logged.
// So copying an enumerator or view copies no element.
static_assert(std::is_trivially_copyable_v<IntArray::TEnumerator>);
static_assert(std::is_trivially_copyable_v<IntArray::TReadOnlyView>);
static_assert(std::is_trivially_copyable_v<TrackedArray::TEnumerator>);

// Collects items through range-for, which serves containers, views and filtered enumerators alike.
template <class Walkable>
Ints Walk(const Walkable& W) {
  Ints Seen;
  for (std::int32_t V : W) Seen.push_back(V);
  return Seen;
}

TEST(PlasticArrayEnumeratorTest, WalksEveryItemInOrder) {
  IntArray NoBlock;
  EXPECT_EQ(Walk(NoBlock), Ints{});
  EXPECT_FALSE(NoBlock.GetEnumerator().MoveNext());
  // A block that exists but holds no items also walks as empty.
  IntArray Emptied = IntsOf({1});
  Emptied.Pop();
  EXPECT_EQ(Walk(Emptied), Ints{});

  const IntArray A = IntsOf({1, 2, 3, 4, 5});
  EXPECT_EQ(Walk(A), (Ints{1, 2, 3, 4, 5}));
  TIntEnumerator E = A.GetEnumerator();
  std::int32_t Sum = 0;
  while (E.MoveNext()) {
    std::int32_t Item = 0;
    E.Current(Item);
    EXPECT_EQ(E.Current(), Item);
    Sum += Item;
  }
  EXPECT_EQ(Sum, 15);
}

TEST(PlasticArrayEnumeratorTest, SeesItemsPushedDuringTheWalkAcrossNewBlocks) {
  IntArray A = IntsOf({1, 2, 3});  // a full block: the first push moves it
  std::vector<const void*> Blocks = {Access::Block(A)};
  Ints Visited;
  for (std::int32_t V : A) {
    Visited.push_back(V);
    // Trace: pushing 2 * V for each visited V up to 6 turns {1, 2, 3} into {1, 2, 3, 2, 4, 6, 4,
    // 8, 12, 8}. Then 8, 12 and 8 push nothing, so the walk ends, having followed at least two
    // block moves.
    if (V <= 6) A.Push(2 * V);
    if (Access::Block(A) != Blocks.back()) Blocks.push_back(Access::Block(A));
  }
  const Ints Expected = {1, 2, 3, 2, 4, 6, 4, 8, 12, 8};
  EXPECT_EQ(Visited, Expected);
  EXPECT_EQ(ValuesOf(A), Expected);
  EXPECT_GT(Blocks.size(), 2u);
}

TEST(PlasticArrayEnumeratorTest, RemovalAndShorteningDuringTheWalk) {
  struct TCase {
    const char* Name;
    void (*Change)(IntArray&);
    Ints Visited;
  };
  // Each change runs once, when the walk visits 2 (at index 1).
  const TCase Cases[] = {
      {"RemoveAt(1) skips the item moving down", [](IntArray& A) { A.RemoveAt(1); }, {1, 2, 4}},
      {"Pop twice leaves the length at the position", [](IntArray& A) { A.Pop(), A.Pop(); }, {1, 2}},
      {"Empty ends the walk", [](IntArray& A) { A.Empty(); }, {1, 2}},
      {"Reset of a shared block ends the walk", [](IntArray& A) { A.Reset(); }, {1, 2}},
      {"InsertAt(0) meets the current item again", [](IntArray& A) { A.InsertAt(0, 0); }, {1, 2, 2, 3, 4}},
      {"un-sharing continues on the new block", [](IntArray& A) { A.SetItem(3, 40); }, {1, 2, 3, 40}},
  };
  for (const TCase& C : Cases) {
    IntArray A = IntsOf({1, 2, 3, 4});
    // Other keeps A's block shared, so any change that writes makes A take its own block. Other
    // must still read {1, 2, 3, 4} afterwards.
    const IntArray Other = A;  // the block is shared during the walk
    Ints Visited;
    bool Changed = false;
    for (std::int32_t V : A) {
      Visited.push_back(V);
      if (V == 2 && !Changed) {
        Changed = true;
        // The walk is at index 1 here. RemoveAt(1) moves 3 into that index, so 4 comes next.
        // InsertAt(0, 0) pushes 2 to index 2, so it is visited again. SetItem(3, 40) un-shares A,
        // and the walk reads 40 from the new block.
        C.Change(A);
      }
    }
    EXPECT_EQ(Visited, C.Visited) << C.Name;
    EXPECT_EQ(ValuesOf(Other), (Ints{1, 2, 3, 4})) << C.Name;
  }
}

// Past the end is not final: after a false result at length 2 the position
// is 3, so after growth the next item is the one at index 3, not 2.
TEST(PlasticArrayEnumeratorTest, PastTheEndSkipsTheItemsInBetween) {
  IntArray A = IntsOf({1, 2});
  TIntEnumerator E = A.GetEnumerator();
  while (E.MoveNext()) {
  }
  for (std::int32_t V : {3, 4, 5}) A.Push(V);
  ASSERT_TRUE(E.MoveNext());
  EXPECT_EQ(E.Current(), 4);
  ASSERT_TRUE(E.MoveNext());
  EXPECT_EQ(E.Current(), 5);
  EXPECT_FALSE(E.MoveNext());
}

// No item can follow the largest position: it stays there, never wrapping
// to the start of a container.
TEST(PlasticArrayEnumeratorTest, PositionStopsAtTheLargestIndex) {
  IntArray A = IntsOf({7, 8});
  TIntEnumerator E = A.GetEnumerator();
  TIntFiltered F = A.Without(8);
  for (const std::uint32_t Start : {4294967294u, 4294967295u}) {
    EnumeratorAccess::SetIndex(E, Start);
    EnumeratorAccess::SetIndex(F, Start);
    for (int Step = 0; Step < 3; ++Step) {
      EXPECT_FALSE(E.MoveNext());
      EXPECT_FALSE(F.MoveNext());
    }
    EXPECT_EQ(EnumeratorAccess::Index(E), 4294967295u);
    EXPECT_EQ(EnumeratorAccess::Index(F), 4294967295u);
  }
}

TEST(PlasticArrayEnumeratorTest, CopiesWalkIndependently) {
  const IntArray A = IntsOf({1, 2, 3});
  TIntEnumerator E = A.GetEnumerator();
  ASSERT_TRUE(E.MoveNext());
  // An enumerator is a plain value, so the copy advances its own position while E stays on its
  // first item.
  TIntEnumerator Copy = E;
  ASSERT_TRUE(Copy.MoveNext());
  EXPECT_EQ(Copy.Current(), 2);
  EXPECT_EQ(E.Current(), 1);
}

TEST(PlasticArrayEnumeratorTest, CurrentIsOneAssignment) {
  TrackedArray A = TrackedOf({5});
  TrackedArray::TEnumerator E = A.GetEnumerator();
  TrackedArray::TReadOnlyView View = A.GetReadOnlyView();
  // Taking an enumerator or a view copies no element.
  EXPECT_EQ(TakeEvents(), Events{});
  ASSERT_TRUE(E.MoveNext());
  Tracked Item;
  TakeEvents();
  E.Current(Item);
  // Current on the enumerator, and GetItem and GetLast on the view, each run a single copy into
  // Item.
  EXPECT_EQ(TakeEvents(), Events{"Copy5"});
  View.GetItem(0, Item);
  View.GetLast(Item);
  EXPECT_EQ(TakeEvents(), (Events{"Copy5", "Copy5"}));
}

// Current before the first MoveNext fails in the enumerators header's own check. After the walk
// has ended, Current fails in the core header's index check, since the position is then past the
// length. Both kinds of enumerator behave the same way.
TEST(PlasticArrayEnumeratorDeathTest, CurrentOutsideTheWalkFails) {
  EXPECT_EXIT(RunAsProgram([] {
                const IntArray A = IntsOf({1});
                (void)A.GetEnumerator().Current();
              }),
              testing::ExitedWithCode(217), "assertion failed \\(.*plasticarray_enumerators\\.h:[0-9]+\\)");
  EXPECT_EXIT(RunAsProgram([] {
                const IntArray A = IntsOf({1});
                TIntEnumerator E = A.GetEnumerator();
                while (E.MoveNext()) {
                }
                (void)E.Current();
              }),
              testing::ExitedWithCode(217), "assertion failed \\(.*plasticarray_core\\.h:[0-9]+\\)");
  EXPECT_EXIT(RunAsProgram([] {
                IntArray A = IntsOf({1});
                (void)A.Without(2).Current();
              }),
              testing::ExitedWithCode(217), "assertion failed \\(.*plasticarray_enumerators\\.h:[0-9]+\\)");
  EXPECT_EXIT(RunAsProgram([] {
                IntArray A = IntsOf({1});
                TIntFiltered F = A.Without(2);
                while (F.MoveNext()) {
                }
                (void)F.Current();
              }),
              testing::ExitedWithCode(217), "assertion failed \\(.*plasticarray_core\\.h:[0-9]+\\)");
}

TEST(PlasticArrayFilteredEnumeratorTest, SkipsTheFilterValue) {
  struct TCase {
    Ints Items;
    std::int32_t Filter;
    Ints Yielded;
    std::uint32_t EndIndex;
  };
  // In each case the end index is the length plus one: five items end at 6, two at 3, and none at
  // 1.
  const TCase Cases[] = {{{1, 2, 1, 3, 1}, 1, {2, 3}, 6},
                         {{1, 1}, 1, {}, 3},
                         {{}, 1, {}, 1},
                         {{2, 3}, 1, {2, 3}, 3}};
  for (const TCase& C : Cases) {
    IntArray A;
    for (std::int32_t V : C.Items) A.Push(V);
    EXPECT_EQ(Walk(A.Without(C.Filter)), C.Yielded);
    TIntFiltered F = A.Without(C.Filter);
    while (F.MoveNext()) {
    }
    EXPECT_EQ(EnumeratorAccess::Index(F), C.EndIndex);
  }
}

TEST(PlasticArrayFilteredEnumeratorTest, LiveAndPositionalBehaviour) {
  IntArray A = IntsOf({1, 5, 1, 6, 7});
  // Without(1) over {1, 5, 1, 6, 7} yields 5 at index 1 and then 6 at index 3.
  TIntFiltered F = A.Without(1);
  ASSERT_TRUE(F.MoveNext());
  EXPECT_EQ(F.Current(), 5);
  ASSERT_TRUE(F.MoveNext());
  EXPECT_EQ(F.Current(), 6);
  // The copy goes on from the same position.
  TIntFiltered Copy = F.GetEnumerator();
  ASSERT_TRUE(Copy.MoveNext());
  EXPECT_EQ(Copy.Current(), 7);
  // Current reads the item now there, without filtering again.
  A.SetItem(3, 1);
  EXPECT_EQ(F.Current(), 1);
  ASSERT_TRUE(F.MoveNext());
  EXPECT_EQ(F.Current(), 7);
  EXPECT_FALSE(F.MoveNext());
  // Past the end at length 5 the position is 6.
  A.Push(8);
  A.Push(9);
  // The value 8 lands at index 5, behind the position, so the next item is 9 at index 6.
  ASSERT_TRUE(F.MoveNext());
  EXPECT_EQ(F.Current(), 9);
}

TEST(PlasticArrayFilteredEnumeratorTest, OwnsItsFilterCopy) {
  TrackedArray A = TrackedOf({1, 2});
  const Tracked Filter(1);
  {
    TrackedArray::TFilteredEnumerator F = A.Without(Filter);
    // Without copies the filter into the enumerator, giving one Init and one copy. Copying the
    // enumerator copies the filter again, and the end of the copy finalises it.
    EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1"}));
    {
      TrackedArray::TFilteredEnumerator Copy = F;
      EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1"}));
    }
    EXPECT_EQ(TakeEvents(), Events{"Fin1"});
    // Every inspected item is compared as a copy that is released at once.
    ASSERT_TRUE(F.MoveNext());
    EXPECT_EQ(TakeEvents(), (Events{"Init", "Copy1", "Fin1", "Init", "Copy2", "Fin2"}));
  }
  EXPECT_EQ(TakeEvents(), Events{"Fin1"});

  StrArray S;
  for (const char* T : {"keep", "drop", "also"}) S.Push(T);
  rt::ByteString Dropped = rt::ByteString("dr") + "op";
  StrArray::TFilteredEnumerator F = S.Without(Dropped);
  // Changing Dropped after Without does not reach the filter, so "drop" is still skipped and
  // "keep" still yielded.
  Dropped = "keep";
  std::vector<std::string> Yielded;
  for (rt::ByteString Item : F) {
    Yielded.emplace_back(Item.View());
    // Item is a by-value copy, so assigning to it leaves S unchanged.
    Item = "changed";
  }
  EXPECT_EQ(Yielded, (std::vector<std::string>{"keep", "also"}));
  EXPECT_EQ(S.GetItem(0), rt::ByteString("keep"));
}

TEST(PlasticArrayReadOnlyViewTest, FollowsItsContainer) {
  IntArray A;
  // The view is taken before A has any block, yet it sees the later pushes and the Reset, so it
  // reads through A, not through a block.
  const IntArray::TReadOnlyView View = A.GetReadOnlyView();
  EXPECT_EQ(View.GetFilledLength(), 0u);
  EXPECT_EQ(Walk(View), Ints{});
  for (std::int32_t V : {10, 20, 30}) A.Push(V);
  EXPECT_EQ(View.GetFilledLength(), 3u);
  EXPECT_EQ(View.GetLast(), 30);
  EXPECT_EQ(View.GetItem(1), 20);
  EXPECT_EQ(Walk(View), (Ints{10, 20, 30}));
  TIntEnumerator E = View.GetEnumerator();
  ASSERT_TRUE(E.MoveNext());
  EXPECT_EQ(E.Current(), 10);
  A.Reset();
  EXPECT_EQ(View.GetFilledLength(), 0u);
}

// A const reference to a container still sees what is done through the
// container itself.
TEST(PlasticArrayReadOnlyViewTest, ConstContainerGivesViewAndFilteredWalk) {
  IntArray A = IntsOf({1, 2, 1, 3});
  const IntArray& C = A;
  const IntArray::TReadOnlyView View = C.GetReadOnlyView();
  TIntFiltered F = C.Without(1);
  EXPECT_EQ(Walk(View), (Ints{1, 2, 1, 3}));
  EXPECT_EQ(View.GetLast(), 3);
  A.Push(4);
  A.Push(1);
  EXPECT_EQ(View.GetFilledLength(), 6u);
  // F was made before the two pushes and still sees both, skipping the new 1.
  EXPECT_EQ(Walk(F), (Ints{2, 3, 4}));
  EXPECT_EQ(Walk(C.Without(1)), (Ints{2, 3, 4}));

  // The filter is the enumerator's own copy also when taken from a const container.
  const StrArray S = [] {
    StrArray Result;
    for (const char* Text : {"a", "b", "a"}) Result.Push(rt::ByteString(Text));
    return Result;
  }();
  rt::ByteString Dropped("a");
  StrArray::TFilteredEnumerator G = S.Without(Dropped);
  Dropped = "b";
  std::vector<std::string> Yielded;
  for (const rt::ByteString& Item : G) Yielded.emplace_back(Item.View());
  EXPECT_EQ(Yielded, (std::vector<std::string>{"b"}));
}

// A view's GetLast on an empty container and GetItem past the length fail with the core header's
// assertion, the same checks as the container's own reads.
TEST(PlasticArrayReadOnlyViewDeathTest, ReadsKeepTheContainersChecks) {
  const char* Report = "assertion failed \\(.*plasticarray_core\\.h:[0-9]+\\)";
  EXPECT_EXIT(RunAsProgram([] {
                IntArray A;
                (void)A.GetReadOnlyView().GetLast();
              }),
              testing::ExitedWithCode(217), Report);
  EXPECT_EXIT(RunAsProgram([] {
                IntArray A = IntsOf({1});
                (void)A.GetReadOnlyView().GetItem(1);
              }),
              testing::ExitedWithCode(217), Report);
}

}  // namespace

}  // namespace plasticarray::unittests

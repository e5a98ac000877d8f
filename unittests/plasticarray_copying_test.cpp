#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "plasticarray/barecounted.h"
#include "plasticarray/plainarray.h"
#include "plasticarray/plasticarray.h"
#include "plasticarray/plasticarrayaccess.h"

namespace plasticarray::unittests {

namespace {

using Access = PlasticArrayAccess;
using Ints = std::vector<std::int32_t>;

// What keeps the test below to its point: a byte-copy path chosen by trivial
// construction alone would take BareCopied and skip its Copy. BareFinalized
// adds the Finalize counts, which BareCopied cannot have.
static_assert(std::is_trivially_default_constructible_v<BareCopied>);
static_assert(!std::is_trivially_copyable_v<BareCopied>);
static_assert(!std::is_trivially_copyable_v<BareFinalized>);

template <class T>
Ints ValuesOf(const PlasticArray<T, BareUtils<T>>& A) {
  Ints Values;
  T Item{0};
  for (std::uint32_t I = 0; I < A.GetFilledLength(); ++I) {
    A.GetItem(I, Item);
    Values.push_back(Item.Value);
  }
  return Values;
}

template <class T>
Ints ValuesOf(const rt::PlainArray<T>& P) {
  Ints Values;
  for (std::int64_t I = 0; I < P.Length(); ++I) Values.push_back(P.Data()[I].Value);
  return Values;
}

// The operations that copy elements, each on A holding {1, 2, 3} in a block
// of Capacity slots, shared with B when Shared. Copies: one per element
// copied into a new block or a plain array, plus the operation's own
// assignment of Item. Finalizes: the old block's elements, where the
// operation releases it.
template <class T>
void ExpectEachCopyRunsCopy() {
  using Array = PlasticArray<T, BareUtils<T>>;
  using Plain = typename Array::TArray;
  // A trivial destructor has no Finalize to count.
  constexpr bool kCountsFinalize = !std::is_trivially_destructible_v<T>;
  struct TCase {
    const char* Name;
    std::uint32_t Capacity;
    bool Shared;
    void (*Run)(Array& A, Plain& Result, const T& Item);
    std::int64_t Copies, Finalizes;
    Ints AAfter, ResultAfter;
  };
  const TCase Cases[] = {
      {"Copy", 4, false, [](Array& A, Plain& R, const T&) { A.Copy(R); }, 3, 0, {1, 2, 3}, {1, 2, 3}},
      {"Distill from a block with room", 4, false, [](Array& A, Plain& R, const T&) { A.Distill(R); }, 3, 3, {},
       {1, 2, 3}},
      {"Distill from a shared full block", 3, true, [](Array& A, Plain& R, const T&) { A.Distill(R); }, 3, 0, {},
       {1, 2, 3}},
      // The block itself becomes the plain array: nothing is copied or released.
      {"Distill from a full unshared block", 3, false, [](Array& A, Plain& R, const T&) { A.Distill(R); }, 0, 0,
       {}, {1, 2, 3}},
      {"SetItem on a shared block", 4, true, [](Array& A, Plain&, const T& Item) { A.SetItem(1, Item); }, 4, 0,
       {1, 9, 3}, {}},
      {"Push into a full block", 3, false, [](Array& A, Plain&, const T& Item) { A.Push(Item); }, 4, 3,
       {1, 2, 3, 9}, {}},
      {"Prepare beyond the capacity", 4, false, [](Array& A, Plain&, const T&) { A.Prepare(8); }, 3, 3,
       {1, 2, 3}, {}},
      {"Squeeze", 4, false, [](Array& A, Plain&, const T&) { A.Squeeze(); }, 3, 3, {1, 2, 3}, {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Array A, B;
    A.Prepare(C.Capacity);
    for (const std::int32_t V : {1, 2, 3}) A.Push(T{V});
    ASSERT_EQ(Access::Capacity(A), std::int64_t{C.Capacity});
    if (C.Shared) B = A;
    const void* Block = Access::Block(A);
    const T Item{9};
    Plain Result;
    T::Copies = 0;
    if constexpr (kCountsFinalize) T::Finalizes = 0;
    C.Run(A, Result, Item);
    EXPECT_EQ(T::Copies, C.Copies);
    if constexpr (kCountsFinalize) {
      EXPECT_EQ(T::Finalizes, C.Finalizes);
    }
    EXPECT_EQ(ValuesOf(A), C.AAfter);
    EXPECT_EQ(ValuesOf(Result), C.ResultAfter);
    if (C.Shared) {
      EXPECT_EQ(Access::Block(B), Block);
      EXPECT_EQ(ValuesOf(B), (Ints{1, 2, 3}));
    }
  }
}

TEST(PlasticArrayLifecycleTest, ElementsWithATrivialInitializeAreStillCopiedOneByOne) {
  {
    SCOPED_TRACE("BareCopied");
    ExpectEachCopyRunsCopy<BareCopied>();
  }
  {
    SCOPED_TRACE("BareFinalized");
    ExpectEachCopyRunsCopy<BareFinalized>();
  }
}

}  // namespace

}  // namespace plasticarray::unittests

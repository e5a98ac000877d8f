/*
 * Tests how Distill and Copy move a container's items into a plain array. Distill leaves the
 * container empty. A full unshared block is handed over as the array itself, while a block with
 * room, or a shared one, is copied into a new array of exactly the length. An unshared block with
 * room is then released. Copy copies out and leaves the container, its block and its holders as
 * they were.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "plasticarray/arrays.h"
#include "plasticarray/heap.h"

namespace plasticarray::unittests {

namespace {

// Reads a plain array out as ints, going through Value for Tracked elements.
template <class T>
std::vector<std::int32_t> ValuesOfPlain(const rt::PlainArray<T>& A) {
  std::vector<std::int32_t> Values;
  for (std::int64_t I = 0; I < A.Length(); ++I) {
    if constexpr (std::is_same_v<T, Tracked>)
      Values.push_back(A[I].Value);
    else
      Values.push_back(A[I]);
  }
  return Values;
}

TEST(DistillTest, EmptyContainersGiveEmptyArraysAndKeepTheirBlock) {
  IntArray None;
  EXPECT_EQ(None.Distill().Length(), 0);
  EXPECT_EQ(None.Copy().Length(), 0);
  EXPECT_EQ(Access::Block(None), nullptr);

  IntArray Emptied = IntsOf({1, 2, 3});
  Emptied.Empty();
  const void* Block = Access::Block(Emptied);
  IntArray::TArray Result;
  Result.SetLength(2);  // released first, whatever the path
  // An empty block is not handed over: Emptied keeps it with capacity 3. Distilling from a second
  // holder leaves both holds in place.
  Emptied.Distill(Result);
  EXPECT_EQ(Result.Length(), 0);
  EXPECT_EQ(Access::Block(Emptied), Block);
  EXPECT_EQ(Access::Capacity(Emptied), 3);
  EXPECT_EQ(Emptied.Copy().Length(), 0);

  IntArray SharedEmpty = Emptied;
  SharedEmpty.Distill(Result);
  EXPECT_EQ(Access::RefCount(Emptied), 2);
}

TEST(DistillTest, FullUnsharedBlockIsHandedOverWithoutCopying) {
  TrackedArray A = TrackedOf({1, 2, 3});  // capacity 3
  const void* Block = Access::Block(A);
  const std::uint64_t Before = HeapBytesInUse();
  TrackedArray::TArray Result;
  A.Distill(Result);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(HeapBytesInUse(), Before);
  // Result's data begins 16 bytes into the block A held, so the block itself became the array,
  // with no copy and no new bytes.
  EXPECT_EQ(static_cast<const void*>(reinterpret_cast<const char*>(Result.Data()) - 16), Block);
  EXPECT_EQ(ValuesOfPlain(Result), (Ints{1, 2, 3}));
  EXPECT_EQ(Access::Block(A), nullptr);
  A.Push(Tracked(9));
  EXPECT_EQ(Access::Capacity(A), 1);
  TakeEvents();
  Result.Release();
  EXPECT_EQ(TakeEvents(), (Events{"Fin1", "Fin2", "Fin3"}));
}

TEST(DistillTest, RepeatedHandOverIntoOneVariableLeaksNothing) {
  const std::uint64_t Before = HeapBytesInUse();
  {
    IntArray::TArray Output;
    for (int Pass = 0; Pass < 1000; ++Pass) {
      // Each pass hands a full block to Output, which must let go of the array it held before. The
      // heap check after the scope shows that none of the 1000 remain.
      IntArray A = IntsOf({0, 1, 2, 3});  // capacity 4: exactly full
      A.Distill(Output);
      ASSERT_EQ(Output.Length(), 4);
    }
  }
  EXPECT_EQ(HeapBytesInUse(), Before);
}

TEST(DistillTest, BlockWithRoomIsCopiedAndReleased) {
  TrackedArray A = TrackedOf({11, 22, 33});
  A.Push(Tracked(44));
  A.Push(Tracked(55));  // capacity 6
  TakeEvents();
  const std::uint64_t Before = HeapBytesInUse();
  // All five slots of the new array are initialised before any copy, and then the old block's
  // items are finalised. The heap ends 4 bytes lower: the new 16 + 5 * 4 = 36 bytes replace the
  // old 16 + 6 * 4 = 40.
  TrackedArray::TArray Result = A.Distill();
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Init", "Init", "Init", "Init", "Copy11", "Copy22", "Copy33", "Copy44",
                                  "Copy55", "Fin11", "Fin22", "Fin33", "Fin44", "Fin55"}));
  EXPECT_EQ(ValuesOfPlain(Result), (Ints{11, 22, 33, 44, 55}));
  EXPECT_EQ(HeapBytesInUse() + (16 + 6 * 4) - (16 + 5 * 4), Before);
  EXPECT_EQ(Access::Block(A), nullptr);
  EXPECT_TRUE(A.GetIsEmpty());
}

TEST(DistillTest, SharedBlockIsCopiedAndTheOtherHolderKeepsIt) {
  for (bool Full : {true, false}) {
    TrackedArray A = TrackedOf(Full ? std::initializer_list<std::int32_t>{1, 2, 3}
                                    : std::initializer_list<std::int32_t>{1, 2, 3, 4, 5});
    TrackedArray B = A;
    const void* Block = Access::Block(A);
    TrackedArray::TArray Result;
    A.Distill(Result);
    const Events Got = TakeEvents();
    // There is one Init per item, 3 for the full block and 5 for the one with room, and nothing is
    // finalised, since B still holds the old block.
    EXPECT_EQ(std::count(Got.begin(), Got.end(), "Init"), Full ? 3 : 5);
    EXPECT_EQ(std::count_if(Got.begin(), Got.end(), [](const std::string& E) { return E[0] == 'F'; }), 0);
    EXPECT_EQ(Access::Block(A), nullptr);
    EXPECT_EQ(Access::Block(B), Block);
    EXPECT_EQ(Access::RefCount(B), 1);
    EXPECT_EQ(B.GetFilledLength(), Full ? 3u : 5u);
    EXPECT_EQ(ValuesOfPlain(Result), ValuesOf(B));
    TakeEvents();
  }
}

TEST(CopyTest, CopiesOutAndLeavesTheContainerAlone) {
  IntArray A = IntsOf({1, 2, 3, 4, 5});
  IntArray B = A;
  const void* Block = Access::Block(A);
  IntArray::TArray Result = A.Copy();
  EXPECT_EQ(ValuesOfPlain(Result), (Ints{1, 2, 3, 4, 5}));
  EXPECT_EQ(Access::Block(A), Block);
  EXPECT_EQ(Access::RefCount(A), 2);
  A.SetItem(0, 100);
  EXPECT_EQ(Result[0], 1);

  TrackedArray T = TrackedOf({4, 5});
  TrackedArray::TArray Out;
  T.Copy(Out);
  // Both slots are initialised before either copy.
  EXPECT_EQ(TakeEvents(), (Events{"Init", "Init", "Copy4", "Copy5"}));
}

}  // namespace

}  // namespace plasticarray::unittests

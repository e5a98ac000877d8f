/*
 * Two array helpers. One is an in-place Fisher–Yates shuffle over raw bytes of any element size,
 * drawing indices from rt::RandomBelow and swapping through one heap temporary. The other is Join,
 * which sums item and separator lengths under range checks, allocates the result once unfilled and
 * copies every piece into it.
 */
#include "plasticarray/arrayutils.h"

#include <cstring>
#include <limits>

#include "plasticarray/heap.h"
#include "plasticarray/random.h"
#include "plasticarray/runtimeerror.h"

namespace plasticarray {

namespace {

// The swap loop, with the element size fixed at compile time where it can be
// (Size 0: taken from ElementSize), so small elements swap without a call.
template <std::size_t Size>
void ShuffleThrough(unsigned char* Bytes, std::uint32_t Count, std::size_t ElementSize, void* Temporary) {
  const std::size_t Width = Size != 0 ? Size : ElementSize;
  // Walks from the last index down to 1, swapping each element with a random index in [0, Index].
  // Count is at least 2 here, so Count - 1 does not wrap.
  for (std::uint32_t Index = Count - 1; Index > 0; --Index) {
    const std::uint32_t Subindex = rt::RandomBelow(Index + 1);
    if (Subindex == Index) continue;
    unsigned char* A = Bytes + std::uint64_t{Subindex} * Width;
    unsigned char* B = Bytes + std::uint64_t{Index} * Width;
    std::memcpy(Temporary, A, Width);
    std::memcpy(A, B, Width);
    std::memcpy(B, Temporary, Width);
  }
}

}  // namespace

void FisherYatesShuffle(void* Buffer, std::uint32_t Count, std::uint32_t ElementSize) {
  if (Count < 2) return;
  // One temporary for the whole call, taken before anything moves.
  void* Temporary = HeapAllocate(ElementSize);
  auto* Bytes = static_cast<unsigned char*>(Buffer);
  switch (ElementSize) {
    // Sizes 4 and 8 get a constant Width, so the three memcpy calls have a fixed length.
    case 4: ShuffleThrough<4>(Bytes, Count, ElementSize, Temporary); break;
    case 8: ShuffleThrough<8>(Bytes, Count, ElementSize, Temporary); break;
    default: ShuffleThrough<0>(Bytes, Count, ElementSize, Temporary); break;
  }
  HeapRelease(Temporary);
}

rt::ByteString Join(std::span<const rt::ByteString> Input, const rt::ByteString& Separator) {
  constexpr std::uint64_t kMaxSum = std::numeric_limits<std::uint32_t>::max();
  if (Input.empty()) return {};
  std::uint64_t ItemBytes = 0;
  for (const rt::ByteString& Item : Input) {
    ItemBytes += Item.Length();
    // Checked after each item, so the running sum stops at the first item that takes it past 32
    // bits.
    rt::CheckRange(ItemBytes <= kMaxSum);
  }
  std::uint64_t SeparatorBytes = 0;
  std::size_t Total = 0;
  // There is one separator fewer than items: three items with ", " add 2 × 2 = 4 bytes. The grand
  // total must stay below 2^32 - 1.
  rt::CheckRange(!__builtin_mul_overflow(std::uint64_t{Input.size() - 1}, std::uint64_t{Separator.Length()},
                                         &SeparatorBytes) &&
                 !__builtin_add_overflow(ItemBytes, SeparatorBytes, &Total) && Total < kMaxSum);
  // When all items and the separator are empty, this returns an empty string without allocating.
  if (Total == 0) return {};
  // Every byte is written below, so the block is not zero-filled first.
  rt::ByteString Result = rt::detail::Unfilled(Total);
  char* Write = Result.UniqueData();
  const char* const SeparatorText = Separator.Data();
  const std::size_t SeparatorLength = Separator.Length();
  bool First = true;
  for (const rt::ByteString& Item : Input) {
    if (!First) {
      std::memcpy(Write, SeparatorText, SeparatorLength);
      Write += SeparatorLength;
    }
    First = false;
    const std::size_t ItemLength = Item.Length();
    std::memcpy(Write, Item.Data(), ItemLength);
    Write += ItemLength;
  }
  return Result;
}

}  // namespace plasticarray

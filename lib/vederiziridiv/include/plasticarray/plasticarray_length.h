#pragma once

// Length and capacity control. Included by plasticarray.h.

namespace plasticarray {

template <class T, class Utils>
void PlasticArray<T, Utils>::SetFilledLength(std::uint32_t NewFilledLength) {
  if (NewFilledLength == 0) {
    if (GetIsEmpty()) return;
    EnsureUnique();
    FinalizeDownTo(0);
    return;
  }
  if (!FData) {
    // Exactly the length asked for: no growth factor on a first block.
    FData = AllocateInitialized(NewFilledLength);
    return;
  }
  const std::int64_t OldLength = FData->FUsedSize;
  if (NewFilledLength > OldLength) {
    if (NewFilledLength > FData->GetAllocatedSize()) Grow(NewFilledLength);
    EnsureUnique();  // after Grow the block is already ours
    // New slots are only initialised: an integer slot keeps its old bytes.
    InitializeSlots(FData->Slots(), OldLength, NewFilledLength);
    FData->FUsedSize = NewFilledLength;
  } else if (NewFilledLength < OldLength) {
    EnsureUnique();
    FinalizeDownTo(NewFilledLength);
  }
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Prepare(std::uint32_t LikelyLength) {
  rt::Assert(LikelyLength > 0);
  rt::Assert(LikelyLength >= GetFilledLength());
  if (!FData) {
    FData = Allocate(LikelyLength);
    FData->FUsedSize = 0;
    return;
  }
  // Never shrinks, never un-shares: a block with room is kept as it is.
  if (LikelyLength <= FData->GetAllocatedSize()) return;
  SwitchTo(CopyToNewBlock(*FData, LikelyLength));
}

template <class T, class Utils>
void PlasticArray<T, Utils>::GrowFor(std::uint32_t NewItems) {
  rt::Assert(NewItems > 0);
  // Formed in 64 bits so that it cannot wrap.
  const std::uint64_t Needed = std::uint64_t{GetFilledLength()} + NewItems;
  rt::Assert(Needed <= kMaxLength);
  // Without a block the capacity is 0 and the growth rule gives 1, so the
  // first block holds exactly NewItems.
  if (static_cast<std::int64_t>(Needed) > Capacity()) Grow(static_cast<std::uint32_t>(Needed));
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Squeeze() {
  if (!FData) return;
  const std::int64_t Length = FData->FUsedSize;
  if (FData->GetAllocatedSize() == Length) return;
  // An emptied container keeps a block of capacity 0.
  SwitchTo(CopyToNewBlock(*FData, static_cast<std::uint32_t>(Length)));
}

}  // namespace plasticarray

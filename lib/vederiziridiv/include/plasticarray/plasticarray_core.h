/*
 * Implements a reference-counted, copy-on-write growable array. Copies share one heap block whose
 * header holds a reference count, a used length and an allocated size, followed by the element
 * slots. Copying a container only raises the count. Mutators first make the block private, through
 * EnsureUnique or a fresh copy from Grow, so other holders never see the change. A null FData
 * means no block and length 0. FUsedSize counts exactly the initialised slots, which is the number
 * ReleaseBlock finalises before freeing.
 */
#pragma once

// Block, sharing and growth; element access, appending and clearing.
// Included by plasticarray.h.

namespace plasticarray {

template <class T, class Utils>
PlasticArray<T, Utils>::PlasticArray(const PlasticArray& Other) noexcept : FData(Other.FData) {
  // The copy shares the block; with no block there is nothing to count.
  if (FData) ++FData->FReferenceCount;
}

template <class T, class Utils>
PlasticArray<T, Utils>& PlasticArray<T, Utils>::operator=(const PlasticArray& Src) {
  // Same block, including self-assignment: raising and dropping one count would change nothing.
  if (FData == Src.FData) return *this;
  // Count Src's block before dropping ours: Src may live inside our block.
  const PStructure NewData = Src.FData;
  if (NewData) ++NewData->FReferenceCount;
  if (FData) DecRefCount();
  FData = NewData;
  return *this;
}

template <class T, class Utils>
PlasticArray<T, Utils>::~PlasticArray() {
  // Only the last holder finalises the slots and frees the block.
  if (FData) DecRefCount();
}

template <class T, class Utils>
auto PlasticArray<T, Utils>::Allocate(std::uint32_t Count) -> PStructure {
  // A byte count that would wrap (huge elements) is exhausted memory.
  auto* Block = static_cast<PStructure>(HeapAllocateArray(kHeaderSize, Count, sizeof(T)));
  // The check needs the heap to report exactly header plus Count slots. For example, Count 3 with
  // an 8-byte T needs kHeaderSize + 24.
  const std::uint64_t Size = kHeaderSize + std::uint64_t{Count} * sizeof(T);
  // A block that fails the checks is no container's yet: give it back first.
  const bool Exact = HeapBlockSize(Block) == Size && Block->GetAllocatedSize() == std::int64_t{Count};
  if (!Exact) HeapRelease(Block);
  rt::Assert(Exact);
  Block->FReferenceCount = 1;
  // The caller must set the used length: AllocateInitialized, CopyToNewBlock, Grow and Prepare
  // each do.
  Block->FUsedSize = kUnsetLength;
  return Block;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::ReleaseBlock(PStructure Block) noexcept {
  T* Slots = Block->Slots();
  // Only FUsedSize slots are finalised, so that count must match the slots actually initialised.
  for (std::int64_t Index = 0; Index < Block->FUsedSize; ++Index) FinalizeSlot(Slots + Index);
  HeapRelease(Block);
}

template <class T, class Utils>
void PlasticArray<T, Utils>::DecRefCount() {
  rt::Assert(FData != nullptr);
  rt::Assert(FData->FReferenceCount > 0);
  if (--FData->FReferenceCount > 0) return;
  ReleaseBlock(FData);
  // FData no longer names the freed block.
  FData = ReleasedBlock();
}

template <class T, class Utils>
void PlasticArray<T, Utils>::SwitchTo(PStructure NewData) {
  // NewData already carries the count of 1 from Allocate, so it is only stored.
  DecRefCount();
  FData = NewData;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::InitializeSlots(T* Slots, std::int64_t From, std::int64_t To) {
  if constexpr (std::is_nothrow_default_constructible_v<T>) {
    for (std::int64_t Index = From; Index < To; ++Index) InitializeSlot(Slots + Index);
  } else {
    std::int64_t Index = From;
    // On a throw the slots from From up to the failing one are finalised in reverse, leaving the
    // range as it was.
    try {
      for (; Index < To; ++Index) InitializeSlot(Slots + Index);
    } catch (...) {
      while (Index-- > From) FinalizeSlot(Slots + Index);
      throw;
    }
  }
}

template <class T, class Utils>
auto PlasticArray<T, Utils>::AllocateInitialized(std::uint32_t Count) -> PStructure {
  const PStructure NewData = Allocate(Count);
  try {
    InitializeSlots(NewData->Slots(), 0, Count);
  } catch (...) {
    // HeapRelease, not ReleaseBlock: FUsedSize is still kUnsetLength, and InitializeSlots has
    // already undone its own slots.
    HeapRelease(NewData);
    throw;
  }
  NewData->FUsedSize = Count;
  return NewData;
}

template <class T, class Utils>
auto PlasticArray<T, Utils>::CopyToNewBlock(const TStructure& From, std::uint32_t Count) -> PStructure {
  const PStructure NewData = Allocate(Count);
  const std::int64_t Length = From.FUsedSize;
  const T* Source = From.Slots();
  T* Target = NewData->Slots();
  if constexpr (kRawSlots) {
    // Initialising does nothing and assigning copies bytes: one move.
    std::memcpy(static_cast<void*>(Target), Source, static_cast<std::size_t>(Length) * sizeof(T));
    NewData->FUsedSize = Length;
    return NewData;
  }
  // The new block counts exactly its initialised slots while it fills, so a
  // failure can release it like any other block.
  NewData->FUsedSize = 0;
  try {
    for (std::int64_t Index = 0; Index < Length; ++Index) {
      InitializeSlot(Target + Index);
      NewData->FUsedSize = Index + 1;
      Target[Index] = Source[Index];
    }
  } catch (...) {
    ReleaseBlock(NewData);
    throw;
  }
  return NewData;
}

template <class T, class Utils>
inline void PlasticArray<T, Utils>::EnsureUnique() {
  rt::Assert(FData != nullptr);
  if (FData->FReferenceCount > 1) [[unlikely]]
    Unshare();
}

template <class T, class Utils>
[[gnu::noinline]] void PlasticArray<T, Utils>::Unshare() {
  // Copy first: until the copy is complete the share stays as it was.
  const PStructure NewData = CopyToNewBlock(*FData, static_cast<std::uint32_t>(FData->GetAllocatedSize()));
  // Only reached with a count above 1, so the old block is uncounted, never freed here.
  --FData->FReferenceCount;
  FData = NewData;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Grow(std::uint32_t MinCapacity) {
  const std::int64_t OldLength = Capacity();
  rt::Assert(OldLength < std::int64_t{MinCapacity});
  rt::Assert(kGrowthFactor >= 1.0);
  // The +1 makes progress even when the product rounds down. Capacity 0 gives 1, and GrowFor(5)
  // from empty then raises it to 5.
  std::int64_t NewLength = static_cast<std::int64_t>(static_cast<double>(OldLength) * kGrowthFactor) + 1;
  if (NewLength > std::int64_t{kMaxLength}) NewLength = kMaxLength;
  // MinCapacity wins over the kMaxLength cap.
  if (std::int64_t{MinCapacity} > NewLength) NewLength = MinCapacity;
  if (FData) {
    // The copy is made before our share is dropped, so a failing copy leaves the old block in
    // place.
    SwitchTo(CopyToNewBlock(*FData, static_cast<std::uint32_t>(NewLength)));
  } else {
    FData = Allocate(static_cast<std::uint32_t>(NewLength));
    // A fresh block has no initialised slots yet.
    FData->FUsedSize = 0;
  }
}

template <class T, class Utils>
inline void PlasticArray<T, Utils>::AssignNewLast(const T& Item) {
  // The caller has already initialised and counted this slot. If the assignment fails, DropLast
  // uncounts and finalises it, restoring the old length.
  T* Slot = FData->Slots() + (FData->FUsedSize - 1);
  if constexpr (std::is_nothrow_copy_assignable_v<T>) {
    *Slot = Item;
  } else {
    try {
      *Slot = Item;
    } catch (...) {
      DropLast();
      throw;
    }
  }
}

template <class T, class Utils>
void PlasticArray<T, Utils>::FinalizeDownTo(std::int64_t NewLength) noexcept {
  T* Slots = FData->Slots();
  // Top down, then the length is set, so the counted slots stay initialised.
  for (std::int64_t Index = FData->FUsedSize - 1; Index >= NewLength; --Index) FinalizeSlot(Slots + Index);
  FData->FUsedSize = NewLength;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::DropLast() noexcept {
  // Uncounted before finalising.
  --FData->FUsedSize;
  FinalizeSlot(FData->Slots() + FData->FUsedSize);
}

template <class T, class Utils>
inline void PlasticArray<T, Utils>::GetItem(std::uint32_t Index, T& Result) const {
  // With no block the length is 0, so every index fails.
  rt::Assert(Index < GetFilledLength());
  Result = FData->Slots()[Index];
}

template <class T, class Utils>
T PlasticArray<T, Utils>::GetItem(std::uint32_t Index) const {
  // T must be default-constructible; the value arrives by assignment.
  T Result;
  GetItem(Index, Result);
  return Result;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::SetItem(std::uint32_t Index, const T& Item) {
  rt::Assert(Index < GetFilledLength());
  // The index is checked before un-sharing, so a bad index copies nothing.
  EnsureUnique();
  FData->Slots()[Index] = Item;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::GetLast(T& Result) const {
  rt::Assert(GetFilledLength() > 0);
  Result = FData->Slots()[FData->FUsedSize - 1];
}

template <class T, class Utils>
T PlasticArray<T, Utils>::GetLast() const {
  T Result;
  GetLast(Result);
  return Result;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::SetLast(const T& Item) {
  rt::Assert(GetFilledLength() > 0);
  EnsureUnique();
  FData->Slots()[FData->FUsedSize - 1] = Item;
}

template <class T, class Utils>
inline std::uint32_t PlasticArray<T, Utils>::GetFilledLength() const noexcept {
  // FUsedSize is narrowed to the 32-bit interface.
  return FData ? static_cast<std::uint32_t>(FData->FUsedSize) : 0;
}

template <class T, class Utils>
bool PlasticArray<T, Utils>::GetIsEmpty() const noexcept {
  return !FData || FData->FUsedSize == 0;
}

template <class T, class Utils>
bool PlasticArray<T, Utils>::GetIsNotEmpty() const noexcept {
  return !GetIsEmpty();
}

template <class T, class Utils>
inline void PlasticArray<T, Utils>::Push(const T& Item) {
  // A private block with room: what the general path does there, without
  // its un-sharing check.
  if (FData && FData->GetAllocatedSize() > FData->FUsedSize && FData->FReferenceCount == 1) [[likely]] {
    InitializeSlot(FData->Slots() + FData->FUsedSize);
    ++FData->FUsedSize;
    AssignNewLast(Item);
  } else {
    PushSlow(Item);
  }
}

template <class T, class Utils>
[[gnu::noinline]] void PlasticArray<T, Utils>::PushSlow(const T& Item) {
  // The first push allocates exactly one slot instead of going through Grow.
  if (!FData) {
    FData = AllocateInitialized(1);
  } else if (FData->GetAllocatedSize() > FData->FUsedSize) {
    // Unshare copies at the same capacity, so the room found above remains.
    EnsureUnique();
    InitializeSlot(FData->Slots() + FData->FUsedSize);
    ++FData->FUsedSize;
  } else {
    rt::Assert(FData->FUsedSize < kUnsetLength);
    // The new length must fit the 32-bit interface.
    rt::CheckRange(FData->FUsedSize < std::int64_t{kMaxLength});
    // Grow hands back a private block with room, so no EnsureUnique is needed; the assert below
    // confirms it.
    Grow(static_cast<std::uint32_t>(FData->FUsedSize + 1));
    rt::Assert(FData != nullptr && FData->GetAllocatedSize() > FData->FUsedSize && FData->FReferenceCount == 1);
    InitializeSlot(FData->Slots() + FData->FUsedSize);
    ++FData->FUsedSize;
  }
  AssignNewLast(Item);
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Pop(T& Result) {
  rt::Assert(GetIsNotEmpty());
  EnsureUnique();
  // Copied out before it is uncounted, so a failing copy leaves it in place.
  Result = FData->Slots()[FData->FUsedSize - 1];
  DropLast();
}

template <class T, class Utils>
T PlasticArray<T, Utils>::Pop() {
  T Result;
  Pop(Result);
  return Result;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Empty() {
  if (GetIsEmpty()) return;
  // On a shared block this copies every element only to finalise them, but the capacity is kept.
  EnsureUnique();
  FinalizeDownTo(0);
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Reset() {
  if (GetIsEmpty()) return;
  // A shared container drops its share and keeps no block; a private one keeps its block and
  // capacity.
  if (FData->FReferenceCount > 1) {
    // Give up our share; the other holders see nothing change.
    --FData->FReferenceCount;
    FData = nullptr;
    return;
  }
  FinalizeDownTo(0);
}

}  // namespace plasticarray

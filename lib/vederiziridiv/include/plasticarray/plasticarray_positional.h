#pragma once

// Positional insertion and removal. Every move is an element assignment.
// Included by plasticarray.h.

namespace plasticarray {

template <class T, class Utils>
void PlasticArray<T, Utils>::InsertAt(std::uint32_t InsertIndex, const T& Value) {
  // Without a block any index appends.
  if (!FData || InsertIndex == FData->FUsedSize) {
    Push(Value);
    return;
  }
  rt::Assert(InsertIndex < FData->FUsedSize);
  // Un-share first, then make room: on a shared full block this copies twice.
  EnsureUnique();
  GrowFor(1);
  T* Slots = FData->Slots();
  const std::int64_t OldLength = FData->FUsedSize;
  InitializeSlot(Slots + OldLength);
  FData->FUsedSize = OldLength + 1;
  rt::Assert(FData->FUsedSize >= 2);
  // Top down, so each element is copied up before its slot is overwritten.
  for (std::int64_t Index = OldLength - 1; Index >= InsertIndex; --Index) Slots[Index + 1] = Slots[Index];
  Slots[InsertIndex] = Value;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::RemoveAt(std::uint32_t RemoveIndex) {
  rt::Assert(FData != nullptr);
  rt::Assert(FData->FUsedSize > 0);
  rt::Assert(RemoveIndex < FData->FUsedSize);
  EnsureUnique();
  T* Slots = FData->Slots();
  const std::int64_t Last = FData->FUsedSize - 1;
  if (RemoveIndex < Last) {
    rt::Assert(FData->FUsedSize >= 2);
    for (std::int64_t Index = RemoveIndex; Index < Last; ++Index) Slots[Index] = Slots[Index + 1];
  }
  // The vacated end slot holds the removed element or a duplicate; the block stays.
  DropLast();
}

template <class T, class Utils>
void PlasticArray<T, Utils>::RemoveShiftLeftInsert(std::uint32_t RemoveIndex, std::uint32_t InsertIndex,
                                                   const T& NewValue) {
  rt::Assert(FData != nullptr);
  rt::Assert(RemoveIndex <= InsertIndex);
  rt::Assert(InsertIndex < FData->FUsedSize);
  rt::Assert(FData->GetAllocatedSize() >= FData->FUsedSize);
  EnsureUnique();
  // Only the run between the two indices moves; length and block stay.
  T* Slots = FData->Slots();
  for (std::uint32_t Index = RemoveIndex; Index < InsertIndex; ++Index) Slots[Index] = Slots[Index + 1];
  Slots[InsertIndex] = NewValue;
}

}  // namespace plasticarray

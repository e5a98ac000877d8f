#pragma once

// Value search, removal and replacement. Equals always takes the slot's
// element first. Scans for one occurrence run from the top down, so they act
// on the last one; a call that finds nothing writes and un-shares nothing.
// Included by plasticarray.h.

namespace plasticarray {

template <class T, class Utils>
void PlasticArray<T, Utils>::Remove(const T& Value) {
  std::uint32_t Index;
  if (Contains(Value, Index)) RemoveAt(Index);
}

template <class T, class Utils>
void PlasticArray<T, Utils>::RemoveAll(const T& Value) {
  if (!FData) return;
  const std::int64_t Length = FData->FUsedSize;
  std::int64_t ReadIndex = 0;
  // Up to the first match every element stays where it is: nothing to write.
  while (ReadIndex < Length && !Utils::Equals(FData->Slots()[ReadIndex], Value)) ++ReadIndex;
  if (ReadIndex == Length) return;
  EnsureUnique();
  T* Slots = FData->Slots();
  std::int64_t WriteIndex = ReadIndex;
  // Stable one-pass compaction; each kept element above the first match
  // moves exactly once.
  for (++ReadIndex; ReadIndex < Length; ++ReadIndex) {
    if (!Utils::Equals(Slots[ReadIndex], Value)) {
      Slots[WriteIndex] = Slots[ReadIndex];
      ++WriteIndex;
    }
  }
  // Something was removed, so the block must be private by now.
  rt::Assert(WriteIndex == Length || FData->FReferenceCount == 1);
  rt::Assert(ReadIndex == Length);
  // The tail holds the removed elements and the duplicates the moves left.
  FData->FUsedSize = WriteIndex;
  for (std::int64_t Index = WriteIndex; Index < Length; ++Index) FinalizeSlot(Slots + Index);
}

template <class T, class Utils>
void PlasticArray<T, Utils>::RemoveAllTrailing(const T& Value) {
  if (!FData) return;
  // Nothing moves; only the first removal can un-share.
  while (FData->FUsedSize > 0 && Utils::Equals(FData->Slots()[FData->FUsedSize - 1], Value)) {
    EnsureUnique();
    DropLast();
  }
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Replace(const T& Value, const T& NewValue) {
  std::uint32_t Index;
  if (!Contains(Value, Index)) return;
  EnsureUnique();
  FData->Slots()[Index] = NewValue;
}

template <class T, class Utils>
bool PlasticArray<T, Utils>::Contains(const T& Value) const {
  std::uint32_t Index;
  return Contains(Value, Index);
}

template <class T, class Utils>
bool PlasticArray<T, Utils>::Contains(const T& Value, std::uint32_t& IndexResult) const {
  if (FData) {
    const T* Slots = FData->Slots();
    for (std::uint32_t Index = GetFilledLength(); Index-- > 0;) {
      if (Utils::Equals(Slots[Index], Value)) {
        IndexResult = Index;
        return true;
      }
    }
  }
  IndexResult = kMaxLength;
  return false;
}

}  // namespace plasticarray

#pragma once

// Hand-over as plain arrays. Included by plasticarray.h.

namespace plasticarray {

template <class T, class Utils>
void PlasticArray<T, Utils>::CopyOut(TArray& Result) const {
  Result.AssignCopies(FData->Slots(), FData->FUsedSize);
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Distill(TArray& Result) {
  Result.Release();
  if (GetIsEmpty()) return;
  if (FData->GetAllocatedSize() == FData->FUsedSize && FData->FReferenceCount == 1) {
    // Exactly full and ours alone: the block already has the plain array's
    // layout once the length becomes the highest index.
    --FData->FUsedSize;
    Result.Adopt(FData);
    FData = nullptr;
    return;
  }
  CopyOut(Result);
  DecRefCount();
  FData = nullptr;
}

template <class T, class Utils>
auto PlasticArray<T, Utils>::Distill() -> TArray {
  TArray Result;
  Distill(Result);
  return Result;
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Copy(TArray& Result) const {
  Result.Release();
  if (GetIsNotEmpty()) CopyOut(Result);
}

template <class T, class Utils>
auto PlasticArray<T, Utils>::Copy() const -> TArray {
  TArray Result;
  Copy(Result);
  return Result;
}

}  // namespace plasticarray

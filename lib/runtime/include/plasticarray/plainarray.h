#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "plasticarray/heap.h"
#include "plasticarray/runtimeerror.h"

namespace plasticarray::rt {

// The 16 bytes in front of element 0 of a plain-array block.
struct TPlainArrayHeader {
  std::int64_t FReferenceCount;
  std::int64_t FHighIndex;
};

// Reference-counted plain array. A value is null or the address of element 0
// of a heap block {reference count, highest index, elements}; the block of a
// length-n array is exactly 16 + n * sizeof(T) bytes. Copies share the block
// (there is no copy-on-write); the last holder finalises the elements in
// ascending order and frees the block. Elements must be bytewise relocatable.
template <class T>
class PlainArray {
  static_assert(alignof(T) <= 16);

public:
  PlainArray() noexcept = default;
  PlainArray(const PlainArray& Other) noexcept : FElements(Other.FElements) {
    if (FElements) ++Header()->FReferenceCount;
  }
  // Other's block is taken and counted before ours is released: Other may
  // be this value, or live inside one of our elements.
  PlainArray& operator=(const PlainArray& Other) noexcept {
    T* const NewElements = Other.FElements;
    if (NewElements) ++HeaderOf(NewElements)->FReferenceCount;
    Release();
    FElements = NewElements;
    return *this;
  }
  ~PlainArray() { Release(); }

  std::int64_t Length() const noexcept { return FElements ? Header()->FHighIndex + 1 : 0; }
  T* Data() noexcept { return FElements; }
  const T* Data() const noexcept { return FElements; }

  T& operator[](std::int64_t Index) {
    CheckRange(Index >= 0 && Index < Length());
    return FElements[Index];
  }
  const T& operator[](std::int64_t Index) const {
    CheckRange(Index >= 0 && Index < Length());
    return FElements[Index];
  }

  // Lengthened elements start as zero bits and are then default-constructed;
  // kept elements keep their values. Length 0 releases the block. When an
  // element fails to construct or copy, the array stays as it was.
  void SetLength(std::int64_t NewLength) {
    CheckRange(NewLength >= 0);
    const std::int64_t OldLength = Length();
    if (NewLength == OldLength) return;
    if (NewLength == 0) return Release();
    const std::int64_t Kept = OldLength < NewLength ? OldLength : NewLength;
    if (OldLength > 0 && Header()->FReferenceCount == 1) {
      // Sole holder: the kept elements move bytewise, the rest are finalised.
      // Growing constructs before anything leaves the old block; shrinking
      // constructs nothing.
      T* NewElements = NewBlock(NewLength, Kept);
      for (std::int64_t I = Kept; I < OldLength; ++I) FElements[I].~T();
      std::memcpy(static_cast<void*>(NewElements), FElements, static_cast<std::size_t>(Kept) * sizeof(T));
      FreeBlock();
      FElements = NewElements;
    } else {
      PlainArray Fresh;
      Fresh.FElements = NewBlock(NewLength, 0);
      for (std::int64_t I = 0; I < Kept; ++I) Fresh.FElements[I] = FElements[I];
      Swap(Fresh);
    }
  }

  // From empty: copies of Source[0, Count), each element default-constructed
  // and then assigned (a byte copy where neither step does more). Nothing is
  // left when a copy fails.
  void AssignCopies(const T* Source, std::int64_t Count) {
    Assert(FElements == nullptr);
    CheckRange(Count >= 0);
    if (Count == 0) return;
    PlainArray Fresh;
    if constexpr (std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>) {
      Fresh.FElements = RawBlock(Count);
      std::memcpy(static_cast<void*>(Fresh.FElements), Source, static_cast<std::size_t>(Count) * sizeof(T));
    } else {
      Fresh.FElements = NewBlock(Count, 0);
      for (std::int64_t I = 0; I < Count; ++I) Fresh.FElements[I] = Source[I];
    }
    Swap(Fresh);
  }

  void Swap(PlainArray& Other) noexcept {
    T* Elements = FElements;
    FElements = Other.FElements;
    Other.FElements = Elements;
  }

  // Drops this value's reference; the last one finalises and frees.
  void Release() noexcept {
    if (!FElements) return;
    if (--Header()->FReferenceCount == 0) {
      const std::int64_t Count = Header()->FHighIndex + 1;
      for (std::int64_t I = 0; I < Count; ++I) FElements[I].~T();
      FreeBlock();
    }
    FElements = nullptr;
  }

  // Takes over a heap block that already has the plain-array layout, with
  // the reference count that now counts this value. The value must be empty.
  void Adopt(void* Block) {
    Assert(FElements == nullptr);
    FElements = reinterpret_cast<T*>(static_cast<char*>(Block) + sizeof(TPlainArrayHeader));
  }

private:
  // Through an address, not pointer arithmetic: GCC's bounds warning at -Os
  // takes Elements for the start of an object and the header for a
  // negative index into it.
  static TPlainArrayHeader* HeaderOf(T* Elements) noexcept {
    return reinterpret_cast<TPlainArrayHeader*>(reinterpret_cast<std::uintptr_t>(Elements) -
                                                sizeof(TPlainArrayHeader));
  }
  TPlainArrayHeader* Header() const noexcept { return HeaderOf(FElements); }

  // A zeroed block of Length slots, count 1, highest index Length - 1, with
  // elements From to Length - 1 default-constructed. A failing constructor
  // takes the block and the elements made so far with it.
  static T* NewBlock(std::int64_t Length, std::int64_t From) {
    T* Elements = RawBlock(Length);
    // The block's own size: exactly Length slots, and never a figure that
    // wrapped (RawBlock raises on those).
    std::memset(static_cast<void*>(Elements), 0, HeapBlockSize(HeaderOf(Elements)) - sizeof(TPlainArrayHeader));
    std::int64_t I = From;
    try {
      for (; I < Length; ++I) ::new (static_cast<void*>(Elements + I)) T;
    } catch (...) {
      while (I-- > From) Elements[I].~T();
      HeapRelease(HeaderOf(Elements));
      throw;
    }
    return Elements;
  }

  // A block of Length (>= 0) raw slots, count 1, highest index Length - 1.
  static T* RawBlock(std::int64_t Length) {
    auto* H = static_cast<TPlainArrayHeader*>(
        HeapAllocateArray(sizeof(TPlainArrayHeader), static_cast<std::uint64_t>(Length), sizeof(T)));
    H->FReferenceCount = 1;
    H->FHighIndex = Length - 1;
    return reinterpret_cast<T*>(H + 1);
  }

  void FreeBlock() noexcept { HeapRelease(Header()); }

  T* FElements = nullptr;
};

}  // namespace plasticarray::rt

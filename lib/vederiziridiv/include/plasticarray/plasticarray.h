#pragma once

// PlasticArray: a reference-counted, copy-on-write growable array.
//
// A container is one pointer, FData: null, or one counted reference to a
// heap block TStructure {reference count, length, slots}. The block stores
// no capacity; it is derived from the heap's exact block size on every query.
// Assignment shares the block; every operation that writes an element or
// changes the length in place first takes a private copy of a shared block.
//
// Element lifecycle: default construction is Initialize, destruction
// Finalize, copy assignment Copy, copy construction AddRef. A slot is filled
// by default-constructing it in place and then assigning into it; the
// container never copy-constructs or moves into a slot, and never runs
// AddRef. Element types must be relocatable bytewise (Shuffle and Distill
// move raw bytes).

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "plasticarray/functionref.h"
#include "plasticarray/heap.h"
#include "plasticarray/plainarray.h"
#include "plasticarray/runtimeerror.h"

namespace plasticarray {

namespace unittests {
// White-box access for the unit tests.
struct PlasticArrayAccess;
struct EnumeratorAccess;
}  // namespace unittests

// C++ range-for over a container, a view or a filtered enumerator: a
// for-each walk whose end is decided by each MoveNext.
template <class Enumerator>
class TForEachIterator;
struct TForEachEnd;

template <class T, class Utils>
class PlasticArray {
  static_assert(alignof(T) <= 16, "slots start 16 bytes into the block");

public:
  struct TStructure;
  using PStructure = TStructure*;
  using PPlasticArray = PlasticArray*;
  using TArray = rt::PlainArray<T>;
  // Positive when A sorts after B; only the sign counts. A compare function
  // returns a signed integer of at most 32 bits: a bool or a 64-bit result
  // does not compile.
  using TCompareFunc = FunctionRef<std::int32_t(const T&, const T&)>;
  class TEnumerator;
  class TFilteredEnumerator;
  class TReadOnlyView;

  static constexpr double kGrowthFactor = 1.25;
  static constexpr std::uint32_t kMaxLength = std::numeric_limits<std::uint32_t>::max();

  // The heap block: a 16-byte header laid out like a plain array's
  // {reference count, highest index}, then the slots.
  struct TStructure {
    std::int64_t FReferenceCount;
    std::int64_t FUsedSize;

    // FArray: the slots, right after the header.
    T* Slots() noexcept { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + kHeaderSize); }
    const T* Slots() const noexcept {
      return reinterpret_cast<const T*>(reinterpret_cast<const char*>(this) + kHeaderSize);
    }
    std::int64_t GetAllocatedSize() const noexcept {
      return static_cast<std::int64_t>((HeapBlockSize(this) - kHeaderSize) / sizeof(T));
    }
  };

  // Lifecycle of the container value itself.
  PlasticArray() noexcept = default;                    // Initialize
  PlasticArray(const PlasticArray& Other) noexcept;     // AddRef
  PlasticArray& operator=(const PlasticArray& Src);     // Copy: share Src's block
  ~PlasticArray();                                      // Finalize

  // Element access, appending and clearing. The out-parameter forms deliver
  // by exactly one assignment into the caller's variable.
  void GetItem(std::uint32_t Index, T& Result) const;
  T GetItem(std::uint32_t Index) const;
  void SetItem(std::uint32_t Index, const T& Item);
  void GetLast(T& Result) const;
  T GetLast() const;
  void SetLast(const T& Item);
  std::uint32_t GetFilledLength() const noexcept;
  bool GetIsEmpty() const noexcept;
  bool GetIsNotEmpty() const noexcept;
  void Push(const T& Item);
  void Pop(T& Result);
  T Pop();
  void Empty();
  void Reset();

  // Length and capacity control.
  // New items are only default-constructed: those of an integer container
  // (or of any trivially constructible type) hold whatever bytes the block
  // held until they are assigned.
  void SetFilledLength(std::uint32_t NewFilledLength);
  void Prepare(std::uint32_t LikelyLength);
  void GrowFor(std::uint32_t NewItems);
  void Squeeze();

  // Positional insertion and removal.
  // On a container without a block any index appends.
  void InsertAt(std::uint32_t InsertIndex, const T& Value);
  void RemoveAt(std::uint32_t RemoveIndex);
  // NewValue must not be owned by the container's elements (say, through a pointer inside one).
  void RemoveShiftLeftInsert(std::uint32_t RemoveIndex, std::uint32_t InsertIndex, const T& NewValue);

  // Value search, removal and replacement (through Utils::Equals).
  // Value must not be owned by the container's elements.
  void Remove(const T& Value);
  // Value must not be owned by the container's elements.
  void RemoveAll(const T& Value);
  // Value must not be owned by the container's elements.
  void RemoveAllTrailing(const T& Value);
  // Neither Value nor NewValue may be owned by the container's elements.
  void Replace(const T& Value, const T& NewValue);
  bool Contains(const T& Value) const;
  bool Contains(const T& Value, std::uint32_t& IndexResult) const;

  // Hand-over as plain arrays. The out-parameter forms release what Result
  // held before anything else happens.
  void Distill(TArray& Result);  // Result must not own this container.
  TArray Distill();
  void Copy(TArray& Result) const;  // Result must not own this container.
  TArray Copy() const;

  // Sorting, shuffling and binary search.
  void Sort(TCompareFunc CompareFunc);  // CompareFunc must not change this container.
  void Sort();
  void SortSubrange(std::int32_t L, std::int32_t R, TCompareFunc CompareFunc);  // CompareFunc must not change this container.
  void SortSubrange(std::int32_t L, std::int32_t R);
  void Shuffle();
  // Bisects ascending items: among equal items, the first one probed (not
  // necessarily the first or last of them); for a missing Target, the last
  // index probed (no marker of absence, not always the insertion point, so
  // compare the item there); 0 on an empty container.
  std::uint32_t Find(const T& Target) const;

  // Enumerators and read-only view.
  TEnumerator GetEnumerator();
  TEnumerator GetEnumerator() const;
  // Both only read, so a const container offers them too.
  TFilteredEnumerator Without(const T& Value) const;
  TReadOnlyView GetReadOnlyView() const;
  TForEachIterator<TEnumerator> begin() const;
  TForEachEnd end() const noexcept;

private:
  friend struct unittests::PlasticArrayAccess;

  static constexpr std::uint64_t kHeaderSize = 16;
  static constexpr std::int64_t kUnsetLength = std::numeric_limits<std::int64_t>::max();

  PStructure Allocate(std::uint32_t Count);
  void DecRefCount();
  void EnsureUnique();
  void Grow(std::uint32_t MinCapacity);
  // The cold parts of EnsureUnique and Push.
  void Unshare();
  void PushSlow(const T& Item);

  // Slots whose lifecycle operations do nothing observable: initialising
  // leaves the bytes, assigning copies them. Such slots move by memcpy.
  static constexpr bool kRawSlots = std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>;

  std::int64_t Capacity() const noexcept { return FData ? FData->GetAllocatedSize() : 0; }
  // A new block of Count slots, all initialised and counted; nothing of it
  // is left when one fails to initialise. It is attached only when whole.
  PStructure AllocateInitialized(std::uint32_t Count);
  // A new block of Count slots holding copies of From's used slots (each
  // initialised, then assigned, ascending). When a copy fails, the new
  // block and what was copied into it are gone; From is untouched.
  PStructure CopyToNewBlock(const TStructure& From, std::uint32_t Count);
  // Drops this container's reference to its block and takes NewData.
  void SwitchTo(PStructure NewData);
  // Finalises a block's used slots, ascending, and frees it.
  static void ReleaseBlock(PStructure Block) noexcept;
  // Initialises Slots[From, To) ascending; when one fails, those already
  // initialised are finalised again before the error goes on.
  static void InitializeSlots(T* Slots, std::int64_t From, std::int64_t To);
  // Assigns Item into the end slot that was just initialised and counted;
  // when that fails, the slot is uncounted and finalised again.
  void AssignNewLast(const T& Item);
  // Copies the elements of a non-empty container into the empty Result.
  void CopyOut(TArray& Result) const;
  // Finalise slots Length - 1 down to NewLength, highest first.
  void FinalizeDownTo(std::int64_t NewLength) noexcept;
  // Uncounts the last slot, then finalises it.
  void DropLast() noexcept;
  // SortSubrange's checks and sort, with the scan conditions IsAfter(P, X)
  // (the pivot sorts after X) and IsBefore(P, X); Bounded keeps the scans
  // inside the range whatever the conditions answer.
  template <bool Bounded, class IsAfter, class IsBefore>
  void SortSubrangeBy(std::int32_t L, std::int32_t R, const IsAfter& After, const IsBefore& Before);

  static void InitializeSlot(T* Slot) {
    // A trivially constructible slot keeps the bytes the block held.
    if constexpr (!std::is_trivially_default_constructible_v<T>) ::new (static_cast<void*>(Slot)) T;
  }
  static void FinalizeSlot(T* Slot) noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) Slot->~T();
  }
  // What DecRefCount leaves in FData after releasing the block.
  static PStructure ReleasedBlock() noexcept {
    return reinterpret_cast<PStructure>(~static_cast<std::uintptr_t>(0));
  }

  PStructure FData = nullptr;
};

}  // namespace plasticarray

#include "plasticarray/plasticarray_core.h"
#include "plasticarray/plasticarray_length.h"
#include "plasticarray/plasticarray_positional.h"
#include "plasticarray/plasticarray_search.h"
#include "plasticarray/plasticarray_handover.h"
#include "plasticarray/plasticarray_order.h"
#include "plasticarray/plasticarray_enumerators.h"

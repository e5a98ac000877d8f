#pragma once

// Sorting, shuffling and binary search. Included by plasticarray.h.

#include <new>

#include "plasticarray/arrayutils.h"
#include "plasticarray/genericutils.h"

namespace plasticarray {

namespace detail {

// The pivot P and the swap temporary Q of one range sort, each an element
// value in its own right: P is initialised before Q, and finalised before Q.
template <class T>
struct TSortValues {
  TSortValues() {
    ::new (static_cast<void*>(&P)) T;
    try {
      ::new (static_cast<void*>(&Q)) T;
    } catch (...) {
      P.~T();
      throw;
    }
  }
  ~TSortValues() {
    P.~T();
    Q.~T();
  }
  TSortValues(const TSortValues&) = delete;
  TSortValues& operator=(const TSortValues&) = delete;

  union {
    T P;
  };
  union {
    T Q;
  };
};

// Hoare partition of A[L..R] around the value of the middle slot, taken anew
// at each pass. Bounded scans stop at the range's ends, so an inconsistent
// order cannot lead them out of it; under a total order the scans stop
// inside by themselves and go unbounded. The call recurses into the smaller
// part and loops on the larger, which keeps the stack logarithmic and yields
// the same order.
template <bool Bounded, class T, class IsAfter, class IsBefore>
void SortRange(T* A, std::int32_t L, std::int32_t R, const IsAfter& After, const IsBefore& Before) {
  TSortValues<T> V;
  for (;;) {
    // Wider than the bounds: the last swap may step I one past R, and R
    // may be the largest 32-bit index.
    std::int64_t I = L;
    std::int64_t J = R;
    V.P = A[(std::int64_t{L} + R) / 2];
    do {
      if constexpr (Bounded) {
        while (I < R && After(V.P, A[I])) ++I;
        while (J > L && Before(V.P, A[J])) --J;
      } else {
        while (After(V.P, A[I])) ++I;
        while (Before(V.P, A[J])) --J;
      }
      if (I <= J) {
        V.Q = A[I];
        A[I] = A[J];
        A[J] = V.Q;
        ++I;
        --J;
      }
    } while (I <= J);
    // Left [L, J] and right [I, R] remain.
    if (J - L < R - I) {
      if (L < J) SortRange<Bounded>(A, L, static_cast<std::int32_t>(J), After, Before);
      if (I >= R) return;
      L = static_cast<std::int32_t>(I);
    } else {
      if (I < R) SortRange<Bounded>(A, static_cast<std::int32_t>(I), R, After, Before);
      if (L >= J) return;
      R = static_cast<std::int32_t>(J);
    }
  }
}

}  // namespace detail

template <class T, class Utils>
template <bool Bounded, class IsAfter, class IsBefore>
void PlasticArray<T, Utils>::SortSubrangeBy(std::int32_t L, std::int32_t R, const IsAfter& After,
                                            const IsBefore& Before) {
  rt::Assert(FData != nullptr);
  rt::Assert(L >= 0);
  rt::Assert(std::int64_t{L} < FData->FUsedSize);
  rt::Assert(R >= 0);
  rt::Assert(std::int64_t{R} < FData->FUsedSize);
  rt::Assert(L < R);
  EnsureUnique();
  detail::SortRange<Bounded>(FData->Slots(), L, R, After, Before);
}

template <class T, class Utils>
void PlasticArray<T, Utils>::SortSubrange(std::int32_t L, std::int32_t R, TCompareFunc CompareFunc) {
  // A compare function may be inconsistent.
  SortSubrangeBy<true>(
      L, R, [CompareFunc](const T& P, const T& X) { return CompareFunc(P, X) > 0; },
      [CompareFunc](const T& P, const T& X) { return CompareFunc(P, X) < 0; });
}

template <class T, class Utils>
void PlasticArray<T, Utils>::SortSubrange(std::int32_t L, std::int32_t R) {
  SortSubrangeBy<!detail::kIsTotalOrder<Utils>>(
      L, R, [](const T& P, const T& X) { return Utils::GreaterThan(P, X); },
      [](const T& P, const T& X) { return Utils::LessThan(P, X); });
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Sort(TCompareFunc CompareFunc) {
  if (GetFilledLength() < 2) return;
  // The range bounds are 32-bit signed.
  rt::Assert(FData->FUsedSize < 2147483647);
  SortSubrange(0, static_cast<std::int32_t>(FData->FUsedSize - 1), CompareFunc);
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Sort() {
  if (GetFilledLength() < 2) return;
  rt::Assert(FData->FUsedSize < 2147483647);
  SortSubrange(0, static_cast<std::int32_t>(FData->FUsedSize - 1));
}

template <class T, class Utils>
void PlasticArray<T, Utils>::Shuffle() {
  static_assert(sizeof(T) <= std::numeric_limits<std::uint32_t>::max(), "the shuffle takes 32-bit element sizes");
  if (GetIsEmpty()) return;
  EnsureUnique();
  // Raw bytes: ownership moves with them, no lifecycle operation runs.
  FisherYatesShuffle(FData->Slots(), GetFilledLength(), static_cast<std::uint32_t>(sizeof(T)));
}

template <class T, class Utils>
std::uint32_t PlasticArray<T, Utils>::Find(const T& Target) const {
  if (GetIsEmpty()) return 0;
  // The search bounds are 32-bit signed.
  rt::CheckRange(FData->FUsedSize <= 2147483647);
  const T* Slots = FData->Slots();
  const auto Search = [Slots, &Target](std::int32_t I) { return Utils::Compare(Slots[I], Target); };
  return static_cast<std::uint32_t>(BinarySearch(0, static_cast<std::int32_t>(FData->FUsedSize), Search));
}

}  // namespace plasticarray

#pragma once

// Walks over the suite's integer container: each obtains its enumerator once
// and reads every item into one variable.

#include <cstdint>

#include "plasticarray/checks.h"

namespace plasticarray::selftests {

inline std::int32_t SumByWalk(TIntArray& A) {
  std::int32_t Sum = 0;
  std::int32_t V = 0;
  TIntArray::TEnumerator E = A.GetEnumerator();
  while (E.MoveNext()) {
    E.Current(V);
    Sum += V;
  }
  return Sum;
}

// Checks that every value keeps the order against the one before it; item 0
// starts as its own predecessor.
inline void AssertOrderedWalk(TIntArray& A, bool Descending, const TMessage& M) {
  std::int32_t Prev = 0;
  std::int32_t V = 0;
  A.GetItem(0, Prev);
  TIntArray::TEnumerator E = A.GetEnumerator();
  while (E.MoveNext()) {
    E.Current(V);
    AssertTrue(Descending ? Prev >= V : Prev <= V, M);
    Prev = V;
  }
}

}  // namespace plasticarray::selftests

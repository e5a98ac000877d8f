/*
 * Element policies and three-way compare functions for the suite's integer and string containers,
 * plus the container aliases built on them. Each policy gives equality, both strict orders and a
 * Compare that returns only -1, 0 or 1.
 */
#pragma once

// The suite's own element policies and compare functions.

#include <cstdint>

#include "plasticarray/bytestring.h"
#include "plasticarray/genericutils.h"
#include "plasticarray/plasticarray.h"

namespace plasticarray::selftests {

struct TIntUtils {
  static bool Equals(std::int32_t A, std::int32_t B) { return A == B; }
  static bool LessThan(std::int32_t A, std::int32_t B) { return A < B; }
  static bool GreaterThan(std::int32_t A, std::int32_t B) { return A > B; }
  // The result comes from two comparisons, not a subtraction, so every pair of inputs maps to
  // exactly -1, 0 or 1.
  static std::int64_t Compare(std::int32_t A, std::int32_t B) {
    if (A < B) return -1;
    if (A > B) return 1;
    return 0;
  }
};

struct TStrUtils {
  static bool Equals(const rt::ByteString& A, const rt::ByteString& B) { return A == B; }
  static bool LessThan(const rt::ByteString& A, const rt::ByteString& B) { return A < B; }
  static bool GreaterThan(const rt::ByteString& A, const rt::ByteString& B) { return A > B; }
  static std::int64_t Compare(const rt::ByteString& A, const rt::ByteString& B) {
    if (A < B) return -1;
    if (A > B) return 1;
    return 0;
  }
};

// Three-way order of two integers: -1 when A sorts before B, 1 when after, 0 when equal.
inline std::int32_t IntAscending(const std::int32_t& A, const std::int32_t& B) {
  if (A < B) return -1;
  if (A > B) return 1;
  return 0;
}

// Reverses IntAscending by swapping the two tests: for A = 3 and B = 5 it returns 1, so 5 sorts
// before 3.
inline std::int32_t IntDescending(const std::int32_t& A, const std::int32_t& B) {
  if (A > B) return -1;
  if (A < B) return 1;
  return 0;
}

// The integer and string containers of the suite.
using TIntArray = PlasticArray<std::int32_t, TIntUtils>;
using TStrArray = PlasticArray<rt::ByteString, TStrUtils>;
// The instance that the program and the checks after the suite use.
using TNumericIntArray = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;

}  // namespace plasticarray::selftests

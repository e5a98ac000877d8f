/*
 * Names the container instantiations the unit tests use and gives them builders and a reader.
 * IntsOf and TrackedOf fill a new container by pushing, so its capacity follows the container's
 * own growth rather than being set. ValuesOf reads the filled elements back as plain integers, so
 * any of these arrays can be compared with an Ints vector.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "plasticarray/bytestring.h"
#include "plasticarray/genericutils.h"
#include "plasticarray/plasticarray.h"
#include "plasticarray/plasticarrayaccess.h"
#include "plasticarray/tracked.h"

namespace plasticarray::unittests {

using IntArray = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;
using TrackedArray = PlasticArray<Tracked, TrackedUtils>;
using StrArray = PlasticArray<rt::ByteString, DefaultUtils<rt::ByteString>>;
using ByteArray = PlasticArray<std::uint8_t, DefaultNumericUtils<std::uint8_t>>;

using Access = PlasticArrayAccess;

// Pushes Values one by one into a new container (capacities follow growth).
inline IntArray IntsOf(std::initializer_list<std::int32_t> Values) {
  IntArray A;
  for (std::int32_t V : Values) A.Push(V);
  return A;
}

inline TrackedArray TrackedOf(std::initializer_list<std::int32_t> Values) {
  TrackedArray A;
  for (std::int32_t V : Values) A.Push(Tracked(V));
  // Empties the event log of whatever the pushes wrote, so a test's log holds only the operations
  // it runs itself.
  TakeEvents();
  return A;
}

template <class A>
std::vector<std::int32_t> ValuesOf(const A& Array) {
  std::vector<std::int32_t> Values;
  for (std::uint32_t I = 0; I < Array.GetFilledLength(); ++I) {
    // Tracked elements hold their integer in Value; the other arrays read as integers directly.
    if constexpr (std::is_same_v<A, TrackedArray>) {
      Values.push_back(Array.GetItem(I).Value);
    } else {
      Values.push_back(Array.GetItem(I));
    }
  }
  return Values;
}

using Ints = std::vector<std::int32_t>;

}  // namespace plasticarray::unittests

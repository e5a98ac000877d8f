#pragma once

#include <cstdint>

#include "plasticarray/plasticarray.h"

namespace plasticarray::unittests {

// White-box view of a container for the unit tests: its block, capacity and
// reference count, and its private block operations.
struct PlasticArrayAccess {
  template <class A>
  static const void* Block(const A& Array) {
    return Array.FData;
  }
  template <class A>
  static std::int64_t Capacity(const A& Array) {
    return Array.Capacity();
  }
  template <class A>
  static std::int64_t RefCount(const A& Array) {
    return Array.FData ? Array.FData->FReferenceCount : 0;
  }
  template <class A>
  static void Grow(A& Array, std::uint32_t MinCapacity) {
    Array.Grow(MinCapacity);
  }
  template <class A>
  static void EnsureUnique(A& Array) {
    Array.EnsureUnique();
  }
  // Gives a container without a block a block of Count slots holding Length
  // elements that are never initialised (for trivial element types only).
  template <class A>
  static void SetRawBlock(A& Array, std::uint32_t Count, std::int64_t Length) {
    Array.FData = Array.Allocate(Count);
    Array.FData->FUsedSize = Length;
  }
};

}  // namespace plasticarray::unittests

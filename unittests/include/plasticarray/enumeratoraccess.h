#pragma once

#include <cstdint>

namespace plasticarray::unittests {

// White-box access to an enumerator's position, for the unit tests.
struct EnumeratorAccess {
  template <class E>
  static std::uint32_t Index(const E& Enumerator) {
    return Enumerator.FIndex;
  }
  template <class E>
  static void SetIndex(E& Enumerator, std::uint32_t Index) {
    Enumerator.FIndex = Index;
  }
};

}  // namespace plasticarray::unittests

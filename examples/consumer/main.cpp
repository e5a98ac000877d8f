#include <cstdint>
#include <iostream>

#include "heap.h"    // this project's own
#include "random.h"  // this project's own
#include "plasticarray/genericutils.h"
#include "plasticarray/plasticarray.h"

// Nothing here asks for a standard: the library's target brings C++20.
static_assert(__cplusplus >= 202002L);
static_assert(consumer::HeapParent(4) == 1 && consumer::NextRandom(0) == 12345u);

int main() {
  using TInts = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;
  TInts A;
  A.Push(3);
  A.Push(1);
  A.Push(2);
  A.Sort();
  TInts B;
  B = A;            // B shares A's block
  B.SetItem(0, 7);  // B takes a copy of its own first
  for (std::int32_t X : A) std::cout << X << ' ';
  std::cout << '/';
  for (std::int32_t X : B) std::cout << ' ' << X;
  std::cout << '\n';  // 1 2 3 / 7 2 3
}

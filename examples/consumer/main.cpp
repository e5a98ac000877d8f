#include <cstdint>
#include <iostream>

#include "heap.h"    // this project's own
#include "own.h"     // this project's own
#include "random.h"  // this project's own
#include "plasticarray/genericutils.h"
#include "plasticarray/plasticarray.h"

// Nothing here asks for a standard: the library's target brings C++20.
static_assert(__cplusplus >= 202002L);
static_assert(consumer::HeapParent(4) == 1 && consumer::NextRandom(0) == 12345u);

namespace {

std::int32_t Twice(std::int32_t X) { return 2 * X; }

// This project's own names answer as this project wrote them, beside the
// library's of the same names.
void CheckOwnNames() {
  AssertTrue(Join({"a", "b", "c"}, "-") == "a-b-c", "own Join");
  const std::int32_t Items[] = {1, 3, 5, 7};
  AssertTrue(BinarySearch(0, 4, [&Items](std::int32_t I) { return Items[I] < 5; }) == 2, "own BinarySearch");
  AssertTrue(FunctionRef<std::int32_t(std::int32_t)>(Twice)(21) == 42, "own FunctionRef");
  AssertTrue(rt::RandomBelow(10) == 5, "own rt::RandomBelow");
  void* Block = HeapAllocate(8);
  AssertTrue(Block != nullptr, "own HeapAllocate");
  HeapFree(Block);
}

}  // namespace

int main() {
  CheckOwnNames();

  using TInts = plasticarray::PlasticArray<std::int32_t, plasticarray::DefaultNumericUtils<std::int32_t>>;
  TInts A;
  A.Push(3);
  A.Push(1);
  A.Push(2);
  A.Shuffle();  // the library's generator, not this project's rt::RandomBelow
  A.Sort();
  TInts B;
  B = A;            // B shares A's block
  B.SetItem(0, 7);  // B takes a copy of its own first
  for (std::int32_t X : A) std::cout << X << ' ';
  std::cout << '/';
  for (std::int32_t X : B) std::cout << ' ' << X;
  std::cout << '\n';  // 1 2 3 / 7 2 3
}

/*
 * Fills one container element of a plain array in place and distills it into the returned integer
 * array.
 */
#include "plasticarray/testprogram.h"

#include "plasticarray/genericutils.h"
#include "plasticarray/plasticarray.h"

namespace plasticarray {

TIntegerArray Test() {
  using TIntContainer = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;
  rt::PlainArray<TIntContainer> Foo;
  // This must run first: Foo[0] reaches the single element it creates.
  Foo.SetLength(1);
  for (int Pushes = 0; Pushes < 3; ++Pushes) Foo[0].Push(1);
  TIntegerArray Result;
  Foo[0].Distill(Result);
  return Result;
}

}  // namespace plasticarray

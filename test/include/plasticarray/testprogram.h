#pragma once

#include <cstdint>

#include "plasticarray/plainarray.h"

namespace plasticarray {

using TIntegerArray = rt::PlainArray<std::int32_t>;

// The main scenario: a one-element plain array of integer containers, three
// pushes into that element in place, and the zero-copy hand-over of its
// contents. The result holds 1, 1, 1.
TIntegerArray Test();

}  // namespace plasticarray

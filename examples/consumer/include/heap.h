#pragma once

// This project's own heap: a library header that included a bare "heap.h"
// would find this one.
namespace consumer {

constexpr int HeapParent(int Index) { return (Index - 1) / 2; }

}  // namespace consumer

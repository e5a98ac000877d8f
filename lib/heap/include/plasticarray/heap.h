#pragma once

#include <cstdint>

namespace plasticarray {

namespace detail {
// Bookkeeping in front of every block; its size keeps the block 16-aligned.
struct alignas(16) THeapHeader {
  std::uint64_t FSize;
  THeapHeader* FPrev;
  THeapHeader* FNext;
};
static_assert(sizeof(THeapHeader) == 32);

inline THeapHeader* HeaderOf(const void* Block) noexcept {
  return static_cast<THeapHeader*>(const_cast<void*>(Block)) - 1;
}
}  // namespace detail

// The tracing heap. Every block remembers the exact size it was asked for,
// and blocks still live at process exit are reported on standard error.

// A new block of Size bytes, contents unspecified. Never null: exhausted
// memory is a run-time error.
void* HeapAllocate(std::uint64_t Size);

// A block of HeaderSize + Count * ItemSize bytes. A byte count too large to
// be represented is exhausted memory too: nothing is allocated.
void* HeapAllocateArray(std::uint64_t HeaderSize, std::uint64_t Count, std::uint64_t ItemSize);

// Exactly the Size that Block was allocated with; constant time (it runs on
// every push, so it is inline).
inline std::uint64_t HeapBlockSize(const void* Block) noexcept {
  return detail::HeaderOf(Block)->FSize;
}

// Null is allowed and does nothing.
void HeapRelease(void* Block) noexcept;

// Bytes requested by all live blocks (bookkeeping not counted).
std::uint64_t HeapBytesInUse() noexcept;

}  // namespace plasticarray

#include "plasticarray/heap.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <malloc.h>

#include "plasticarray/runtimeerror.h"

namespace plasticarray {
namespace {

using detail::HeaderOf;
using detail::THeapHeader;

constinit THeapHeader* GFirstBlock = nullptr;
constinit std::uint64_t GBytesInUse = 0;
constinit std::uint64_t GBlocksInUse = 0;

void WriteReport() noexcept {
  std::fflush(stdout);
  if (GBlocksInUse == 0) {
    std::fputs("heap: no unreleased blocks\n", stderr);
  } else {
    std::fprintf(stderr, "heap: %" PRIu64 " unreleased blocks, %" PRIu64 " bytes:\n", GBlocksInUse,
                 GBytesInUse);
    for (const THeapHeader* H = GFirstBlock; H; H = H->FNext)
      std::fprintf(stderr, "heap:   %" PRIu64 " bytes at %p\n", H->FSize, static_cast<const void*>(H + 1));
  }
  std::fflush(stderr);
}

// Constructed before any other static object, so its destructor runs after
// every exit handler and every other static destructor: the report is last.
struct THeapReporter {
  THeapReporter() {
    // Containers grow by a quarter at a time, so a growing block is released
    // just before a slightly larger one is asked for. With the C allocator's
    // default thresholds such blocks come fresh from the system (mapped, or
    // trimmed off and given back) and every page of every step faults in
    // again; keeping freed memory for reuse makes growth cost what it should.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  }
  ~THeapReporter() { WriteReport(); }
};
__attribute__((init_priority(101))) THeapReporter GHeapReporter;

}  // namespace

void* HeapAllocate(std::uint64_t Size) {
  if (Size > std::numeric_limits<std::size_t>::max() - sizeof(THeapHeader)) rt::RaiseOutOfMemory();
  auto* H = static_cast<THeapHeader*>(std::malloc(sizeof(THeapHeader) + Size));
  if (!H) rt::RaiseOutOfMemory();
  H->FSize = Size;
  H->FPrev = nullptr;
  H->FNext = GFirstBlock;
  if (GFirstBlock) GFirstBlock->FPrev = H;
  GFirstBlock = H;
  GBytesInUse += Size;
  ++GBlocksInUse;
  return H + 1;
}

void* HeapAllocateArray(std::uint64_t HeaderSize, std::uint64_t Count, std::uint64_t ItemSize) {
  std::uint64_t Size = 0;
  if (__builtin_mul_overflow(Count, ItemSize, &Size) || __builtin_add_overflow(Size, HeaderSize, &Size))
    rt::RaiseOutOfMemory();
  return HeapAllocate(Size);
}

void HeapRelease(void* Block) noexcept {
  if (!Block) return;
  THeapHeader* H = HeaderOf(Block);
  if (H->FPrev)
    H->FPrev->FNext = H->FNext;
  else
    GFirstBlock = H->FNext;
  if (H->FNext) H->FNext->FPrev = H->FPrev;
  GBytesInUse -= H->FSize;
  --GBlocksInUse;
  std::free(H);
}

std::uint64_t HeapBytesInUse() noexcept { return GBytesInUse; }

}  // namespace plasticarray

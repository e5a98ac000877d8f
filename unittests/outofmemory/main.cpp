// Runs out of memory inside the container, under an address-space limit
// that leaves room for one large block but not for a second, and ends the
// way every run-time error does: the report on standard error, exit 217.
// The one argument picks the operation that needs the second block:
//   unshare  a write through one of two holders of the block
//   grow     a push into the full block

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "plasticarray/genericutils.h"
#include "plasticarray/plasticarray.h"
#include "plasticarray/runtimeerror.h"

namespace plasticarray::unittests {
namespace {

using TInts = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;

constexpr std::uint32_t kLength = 200'000'000;
constexpr std::uint64_t kBlockBytes = std::uint64_t{kLength} * sizeof(std::int32_t);

// Raising and reporting exhausted memory must not allocate. The container's
// blocks come from the heap, which does not use operator new, so once the
// failing operation starts any operator new is such an allocation.
bool GNewForbidden = false;

std::uint64_t AddressSpaceInUse() {
  unsigned long long Pages = 0;
  if (std::FILE* Statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(Statm, "%llu", &Pages) != 1) Pages = 0;
    std::fclose(Statm);
  }
  return Pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Room for the block and some slack; the second block (the copy, or the
// grown block of a quarter more) does not fit in the slack.
bool LimitAddressSpace() {
  const std::uint64_t InUse = AddressSpaceInUse();
  if (InUse == 0) return false;
  const rlimit Limit{InUse + kBlockBytes + kBlockBytes / 4, RLIM_INFINITY};
  return setrlimit(RLIMIT_AS, &Limit) == 0;
}

}  // namespace
}  // namespace plasticarray::unittests

void* operator new(std::size_t Size) {
  if (plasticarray::unittests::GNewForbidden) {
    std::fputs("operator new while memory is exhausted\n", stderr);
    std::_Exit(3);
  }
  if (void* P = std::malloc(Size == 0 ? 1 : Size)) return P;
  throw std::bad_alloc();
}

void operator delete(void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }

int main(int argc, char** argv) {
  using namespace plasticarray::unittests;
  const bool Unshare = argc == 2 && std::strcmp(argv[1], "unshare") == 0;
  const bool Grow = argc == 2 && std::strcmp(argv[1], "grow") == 0;
  if (!Unshare && !Grow) {
    std::fputs("usage: out_of_memory unshare|grow\n", stderr);
    return 2;
  }
  if (!LimitAddressSpace()) {
    std::perror("out_of_memory: address-space limit");
    return 2;
  }
  const int Status = plasticarray::rt::RunGuarded([Unshare] {
    TInts A;
    A.SetFilledLength(kLength);
    if (Unshare) {
      TInts B;
      B = A;
      GNewForbidden = true;
      B.SetItem(0, 1);
    } else {
      GNewForbidden = true;
      A.Push(1);
    }
  });
  GNewForbidden = false;
  return Status;
}

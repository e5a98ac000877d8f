#include <iostream>

#include "own.h"  // this project's own RunTests, ResetLog and AssertTrue
#include "plasticarray/heap.h"
#include "plasticarray/startup.h"

// Only the prefixed names reach the library's headers, and the self-test
// suite's headers stay the suite's own.
#if __has_include("plasticarray.h") || __has_include("bytestring.h") || \
    __has_include("runtimeerror.h") || __has_include("startup.h") ||  \
    __has_include("plasticarray/selftests.h") || __has_include("plasticarray/testprogram.h")
#error "a header that should be out of reach is reachable"
#endif

int main() {
  plasticarray::VederiziridivStartUp();
  // The start-up ran the library's own suite, not this project's RunTests:
  // the suite's lifecycle log stays allocated until the tear-down at exit.
  AssertTrue(RunTestsCalls() == 0, "the start-up called this project's RunTests");
  AssertTrue(plasticarray::HeapBytesInUse() > 0, "the start-up ran no suite of the library's");
  RunTests();
  AssertTrue(RunTestsCalls() == 1, "RunTests is this project's own where it calls it");
  std::cout << "self-tests passed\n";
}

#include <iostream>

#include "plasticarray/startup.h"

// Only the prefixed names reach the library's headers, and the self-test
// suite's headers stay the suite's own.
#if __has_include("plasticarray.h") || __has_include("bytestring.h") || \
    __has_include("runtimeerror.h") || __has_include("startup.h") ||  \
    __has_include("plasticarray/selftests.h") || __has_include("plasticarray/testprogram.h")
#error "a header that should be out of reach is reachable"
#endif

int main() {
  VederiziridivStartUp();
  std::cout << "self-tests passed\n";
}

#include "plasticarray/startup.h"

#include <cstdlib>

#include "plasticarray/lifecycle.h"
#include "plasticarray/runtimeerror.h"
#include "plasticarray/selftests.h"

namespace plasticarray {

namespace {

void VederiziridivTearDown() { selftests::ReleaseLifecycleLog(); }

}  // namespace

void VederiziridivStartUp() {
  selftests::RunTests();
  selftests::RunMoreTests();
  selftests::TestDistillLeak();
  selftests::TestDistillLeak2();
  // Armed only once the suite has passed, so that a stop during it skips
  // the tear-down. Registered after the heap's reporter was constructed, it
  // runs before the report.
  rt::Assert(std::atexit(VederiziridivTearDown) == 0);
}

}  // namespace plasticarray

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "plasticarray/checks.h"
#include "plasticarray/lifecycle.h"
#include "plasticarray/runtimeerror.h"
#include "plasticarray/startup.h"
#include "plasticarray/stdoutonly.h"
#include "plasticarray/suite.h"

namespace plasticarray::unittests {

// Tests of the self-test suite itself.
using namespace selftests;

namespace {

// Only the container library's tear-down frees the lifecycle log: after a
// check fails during the start-up, the heap's report still lists it.
TEST(StartUpDeathTest, AFailedCheckLeavesTheLogUnreleased) {
  EXPECT_EXIT(
      {
        ReleaseLifecycleLog();
        TestLifecyclePush();     // gives the log its first storage: 8 events
        Fail(rt::ByteString());  // an empty message holds no block
      },
      testing::ExitedWithCode(1), "^heap: 1 unreleased blocks, 48 bytes:\nheap:   48 bytes at 0x[0-9a-f]+\n$");
}

// The start-up runs the whole suite silently; once it has finished, the
// tear-down frees the log before the heap's report, also when an error ends
// the main body.
TEST(StartUpDeathTest, TheTearDownReleasesTheLogAfterAFinishedStartUp) {
  EXPECT_EXIT(
      {
        MatchStandardOutputOnly();
        VederiziridivStartUp();
        std::exit(0);
      },
      testing::ExitedWithCode(0), testing::Eq(std::string()));
  EXPECT_EXIT(
      {
        VederiziridivStartUp();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^heap: no unreleased blocks\n$");
  EXPECT_EXIT(std::exit(rt::RunGuarded([] {
                VederiziridivStartUp();
                rt::Assert(false);
              })),
              testing::ExitedWithCode(217), "^error: assertion failed \\(.*\\)\nheap: no unreleased blocks\n$");
}

}  // namespace

}  // namespace plasticarray::unittests

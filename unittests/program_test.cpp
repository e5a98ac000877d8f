#include <gtest/gtest.h>

#include <cstdlib>

#include "checks.h"
#include "lifecycle.h"
#include "suite.h"

namespace {

// Only the container library's tear-down frees the lifecycle log: after a
// check fails during the start-up, the heap's report still lists it.
TEST(StartUpDeathTest, AFailedCheckLeavesTheLogUnreleased) {
  EXPECT_EXIT(
      {
        ReleaseLifecycleLog();
        TestLifecyclePush();  // gives the log its first storage: 8 events
        Fail(rt::ByteString());  // an empty message holds no block
      },
      testing::ExitedWithCode(1), "^heap: 1 unreleased blocks, 48 bytes:\nheap:   48 bytes at 0x[0-9a-f]+\n$");
}

}  // namespace

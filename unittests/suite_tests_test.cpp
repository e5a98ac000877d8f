/*
 * Runs the suite's forty non-lifecycle tests in one death-test child, in the table's order, with
 * stdout redirected through ChildStdout. A passing suite test prints nothing and returns. A failed
 * check ends the child with exit code 1 and its FAILURE line. Heap usage is sampled around each
 * test, so a test that keeps blocks is named and the child ends with 2. The parent expects exit
 * code 0 and empty captured output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "plasticarray/childstdout.h"
#include "plasticarray/heap.h"
#include "plasticarray/suite.h"

namespace plasticarray::unittests {

// Tests of the self-test suite itself.
using namespace selftests;

namespace {

// Name is printed only when a test changes heap usage. Run is called with no arguments.
struct TNamedTest {
  const char* Name;
  void (*Run)();
};

// The named tests before the lifecycle ones, in the order RunTests runs them.
constexpr TNamedTest kTests[] = {
    {"TestEmptyState", TestEmptyState},
    {"TestPushAndLength", TestPushAndLength},
    {"TestPopBasic", TestPopBasic},
    {"TestEmptyProcedure", TestEmptyProcedure},
    {"TestItemsReadWrite", TestItemsReadWrite},
    {"TestLastProperty", TestLastProperty},
    {"TestSetLength", TestSetLength},
    {"TestPrepareAndGrowFor", TestPrepareAndGrowFor},
    {"TestSqueeze", TestSqueeze},
    {"TestInsertAt", TestInsertAt},
    {"TestInsertAtBoundaries", TestInsertAtBoundaries},
    {"TestRemoveAt", TestRemoveAt},
    {"TestRemoveAtAllElements", TestRemoveAtAllElements},
    {"TestRemove", TestRemove},
    {"TestRemoveAll", TestRemoveAll},
    {"TestRemoveAllTrailing", TestRemoveAllTrailing},
    {"TestReplace", TestReplace},
    {"TestContains", TestContains},
    {"TestRemoveShiftLeftInsert", TestRemoveShiftLeftInsert},
    {"TestDistill", TestDistill},
    {"TestCopy", TestCopy},
    {"TestSortWithCompareFunc", TestSortWithCompareFunc},
    {"TestSortDefault", TestSortDefault},
    {"TestSortAlreadySorted", TestSortAlreadySorted},
    {"TestSortReversed", TestSortReversed},
    {"TestSortDuplicates", TestSortDuplicates},
    {"TestSortSingleElement", TestSortSingleElement},
    {"TestSortSubrange", TestSortSubrange},
    {"TestSortSubrangeWithFunc", TestSortSubrangeWithFunc},
    {"TestSortStability", TestSortStability},
    {"TestShuffle", TestShuffle},
    {"TestFind", TestFind},
    {"TestEnumerator", TestEnumerator},
    {"TestEnumeratorLiveMutationAppend", TestEnumeratorLiveMutationAppend},
    {"TestCopyOnWrite", TestCopyOnWrite},
    {"TestCopyOnWritePush", TestCopyOnWritePush},
    {"TestCopyOnWriteMultipleRefs", TestCopyOnWriteMultipleRefs},
    {"TestPushPopRoundTrip", TestPushPopRoundTrip},
    {"TestStringArray", TestStringArray},
    {"TestLargeDataset", TestLargeDataset},
};

// Runs the tests in order in a child. A failed check ends it with 1 and its
// line; a test that leaves heap blocks behind ends it with 2.
TEST(SuiteTestsDeathTest, TestsOneToFortyPassSilentlyAndReleaseWhatTheyBuild) {
  ChildStdout Out;
  EXPECT_EXIT(
      {
        Out.Redirect();
        for (const TNamedTest& T : kTests) {
          // Sampling around every test, not once at the end, names the first test whose usage
          // differs. Otherwise a later test that frees more could mask the change.
          const std::uint64_t Before = HeapBytesInUse();
          T.Run();
          if (HeapBytesInUse() != Before) {
            std::printf("%s left heap blocks behind\n", T.Name);
            std::exit(2);
          }
        }
        std::fflush(stdout);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  // Empty output confirms that no test printed a FAILURE line or a heap message.
  EXPECT_EQ(Out.Take(), "");
}

}  // namespace

}  // namespace plasticarray::unittests

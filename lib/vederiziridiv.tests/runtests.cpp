/*
 * Runs the 49 named tests one after another, in the fixed order that suite.h lists them. A failed
 * check ends the process at once through Fail, so the first failure stops every later test and
 * nothing after RunTests runs.
 */
#include "plasticarray/selftests.h"
#include "plasticarray/suite.h"

namespace plasticarray::selftests {

void RunTests() {
  TestEmptyState();
  TestPushAndLength();
  TestPopBasic();
  TestEmptyProcedure();
  TestItemsReadWrite();
  TestLastProperty();
  TestSetLength();
  TestPrepareAndGrowFor();
  TestSqueeze();
  TestInsertAt();
  TestInsertAtBoundaries();
  TestRemoveAt();
  TestRemoveAtAllElements();
  TestRemove();
  TestRemoveAll();
  TestRemoveAllTrailing();
  TestReplace();
  TestContains();
  TestRemoveShiftLeftInsert();
  TestDistill();
  TestCopy();
  TestSortWithCompareFunc();
  TestSortDefault();
  TestSortAlreadySorted();
  TestSortReversed();
  TestSortDuplicates();
  TestSortSingleElement();
  TestSortSubrange();
  TestSortSubrangeWithFunc();
  TestSortStability();
  TestShuffle();
  TestFind();
  TestEnumerator();
  TestEnumeratorLiveMutationAppend();
  TestCopyOnWrite();
  TestCopyOnWritePush();
  TestCopyOnWriteMultipleRefs();
  TestPushPopRoundTrip();
  TestStringArray();
  TestLargeDataset();
  // The lifecycle tests come last, grouped as in suite.h.
  TestLifecyclePush();
  TestLifecyclePop();
  TestLifecycleEmpty();
  TestLifecycleSetLengthGrow();
  TestLifecycleSetLengthShrink();
  TestLifecycleRemoveAt();
  TestLifecycleInsertAt();
  TestLifecycleSqueeze();
  TestLifecycleCopyOnWrite();
}

}  // namespace plasticarray::selftests

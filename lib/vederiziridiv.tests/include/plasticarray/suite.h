#pragma once

// The 49 named tests, in the order RunTests runs them. Private to the suite.

namespace plasticarray::selftests {

// State, appending, access and length.
void TestEmptyState();
void TestPushAndLength();
void TestPopBasic();
void TestEmptyProcedure();
void TestItemsReadWrite();
void TestLastProperty();
void TestSetLength();
void TestPrepareAndGrowFor();
void TestSqueeze();
// Insertion, removal and replacement.
void TestInsertAt();
void TestInsertAtBoundaries();
void TestRemoveAt();
void TestRemoveAtAllElements();
void TestRemove();
void TestRemoveAll();
void TestRemoveAllTrailing();
void TestReplace();
void TestContains();
void TestRemoveShiftLeftInsert();
// Hand-over, ordering and search.
void TestDistill();
void TestCopy();
void TestSortWithCompareFunc();
void TestSortDefault();
void TestSortAlreadySorted();
void TestSortReversed();
void TestSortDuplicates();
void TestSortSingleElement();
void TestSortSubrange();
void TestSortSubrangeWithFunc();
void TestSortStability();
void TestShuffle();
void TestFind();
// Enumeration, sharing, strings and scale.
void TestEnumerator();
void TestEnumeratorLiveMutationAppend();
void TestCopyOnWrite();
void TestCopyOnWritePush();
void TestCopyOnWriteMultipleRefs();
void TestPushPopRoundTrip();
void TestStringArray();
void TestLargeDataset();
// Lifecycle.
void TestLifecyclePush();
void TestLifecyclePop();
void TestLifecycleEmpty();
void TestLifecycleSetLengthGrow();
void TestLifecycleSetLengthShrink();
void TestLifecycleRemoveAt();
void TestLifecycleInsertAt();
void TestLifecycleSqueeze();
void TestLifecycleCopyOnWrite();

}  // namespace plasticarray::selftests

/*
 * Tests the self-test suite's lifecycle log, its logged TTracked and counter-carrying TCanary
 * element types, and the suite's own lifecycle tests. LogEvent appends to GLifecycleLog, whose
 * live part is its first GLifecycleLogCount entries. ResetLog empties that part but keeps the
 * storage, and ReleaseLifecycleLog drops the storage. A failing check prints a FAILURE line and
 * exits 1, so such cases run in death tests whose child sends standard output to the matched
 * stream and discards standard error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "plasticarray/lifecycle.h"
#include "plasticarray/selfassign.h"
#include "plasticarray/stdoutonly.h"
#include "plasticarray/suite.h"

namespace plasticarray::unittests {

// Tests of the self-test suite itself.
using namespace selftests;

namespace {

// Starts every test from a log without storage.
class LifecycleLogTest : public testing::Test {
protected:
  // Both SetUp and TearDown release, so each test starts with no storage (length 0) and leaves
  // none behind.
  void SetUp() override { ReleaseLifecycleLog(); }
  void TearDown() override { ReleaseLifecycleLog(); }

  static void Log(std::initializer_list<TLifecycleEvent> Events) {
    for (TLifecycleEvent E : Events) LogEvent(E);
  }
  static std::vector<TLifecycleEvent> Logged() {
    std::vector<TLifecycleEvent> Events;
    // Reads only up to the count, because after ResetLog the storage past it still holds stale
    // entries.
    for (std::int32_t I = 0; I < GLifecycleLogCount; ++I) Events.push_back(GLifecycleLog[I]);
    return Events;
  }
};

using LifecycleLogDeathTest = LifecycleLogTest;
using Events = std::vector<TLifecycleEvent>;

// Runs a failing check in a child; the child's standard output alone must
// be exactly the failure line, and its exit status 1.
template <class Body>
void ExpectFailureLine(Body B, const std::string& Line) {
  // If B returns without failing, the child exits 0, and the exit-code match fails.
  EXPECT_EXIT(
      {
        MatchStandardOutputOnly();
        B();
        std::exit(0);
      },
      testing::ExitedWithCode(1), testing::Eq(Line));
}

// Pins the growth: length 0, then 8 at the first event, then 24 at the ninth. ResetLog zeroes the
// count but keeps the 24 slots.
TEST_F(LifecycleLogTest, CapacityRunsEightThenTwentyFourAndResetKeepsIt) {
  EXPECT_EQ(GLifecycleLog.Length(), 0);
  for (int I = 0; I < 8; ++I) LogEvent(leCopy);
  EXPECT_EQ(GLifecycleLog.Length(), 8);
  LogEvent(leFinalize);
  EXPECT_EQ(GLifecycleLog.Length(), 24);
  EXPECT_EQ(GLifecycleLogCount, 9);
  EXPECT_EQ(Logged(), Events({leCopy, leCopy, leCopy, leCopy, leCopy, leCopy, leCopy, leCopy, leFinalize}));

  ResetLog();
  EXPECT_EQ(GLifecycleLogCount, 0);
  for (TLifecycleEvent E : {leInitialize, leFinalize, leCopy, leAddRef}) EXPECT_EQ(CountEvents(E), 0);
  LogEvent(leAddRef);
  EXPECT_EQ(GLifecycleLogCount, 1);
  EXPECT_EQ(GLifecycleLog.Length(), 24);
  EXPECT_EQ(Logged(), Events({leAddRef}));

  // Adds 24 events to the one already logged; the 25th entry exceeds the 24 slots and the length
  // becomes 56.
  for (int I = 1; I < 25; ++I) LogEvent(leCopy);
  EXPECT_EQ(GLifecycleLog.Length(), 56);
  EXPECT_EQ(CountEvents(leCopy), 24);
  EXPECT_EQ(CountEvents(leAddRef), 1);
}

TEST_F(LifecycleLogTest, EventNamesAndValues) {
  EXPECT_EQ(EventName(leInitialize), "Initialize");
  EXPECT_EQ(EventName(leFinalize), "Finalize");
  EXPECT_EQ(EventName(leCopy), "Copy");
  EXPECT_EQ(EventName(leAddRef), "AddRef");
  // Pins leAddRef's ordinal at 3.
  EXPECT_EQ(std::int32_t{leAddRef}, 3);
}

TEST_F(LifecycleLogTest, EachTrackedOperationLogsExactlyOneEvent) {
  {
    TTracked A;
    EXPECT_EQ(A.Value, 0);
    // A field write logs nothing; only lifecycle operations do.
    A.Value = 5;  // a plain field write
    TTracked B(A);
    EXPECT_EQ(B.Value, 5);
    TTracked C;
    C = A;
    EXPECT_EQ(C.Value, 5);
    EXPECT_EQ(Logged(), Events({leInitialize, leAddRef, leInitialize, leCopy}));
    // Resets inside the scope, so the three destructions at its end are the only entries left.
    ResetLog();
  }
  EXPECT_EQ(Logged(), Events({leFinalize, leFinalize, leFinalize}));
}

TEST_F(LifecycleLogTest, PassingChecksAdvanceTheCursorAndPrintNothing) {
  Log({leInitialize, leCopy});
  std::int32_t Cursor = 0;
  // Each passing check moves Cursor one entry forward.
  AssertNextEvent(Cursor, leInitialize, "m");
  AssertNextEvent(Cursor, leCopy, "m");
  EXPECT_EQ(Cursor, 2);
  AssertNoMoreEvents(Cursor, "m");
  ResetLog();
  // On an empty log, position 0 is already the end, so the check passes.
  AssertNoMoreEvents(0, "m");
}

TEST_F(LifecycleLogDeathTest, NextEventAtTheEndOfTheLogReportsTheEnd) {
  // Also when the stale entry behind the count would match or mismatch.
  ExpectFailureLine(
      [] {
        // After the reset, Finalize is still stored at position 1 behind a count of 1. The second
        // check must report the end of the log, not a mismatch with that stale entry.
        Log({leInitialize, leFinalize});
        ResetLog();
        LogEvent(leInitialize);
        std::int32_t Cursor = 0;
        AssertNextEvent(Cursor, leInitialize, "TestLifecyclePush: slot must be initialized before copy");
        AssertNextEvent(Cursor, leCopy, "TestLifecyclePush: value must be copied into initialized slot");
      },
      "FAILURE: TestLifecyclePush: value must be copied into initialized slot: expected Copy but log ended at "
      "position 1\n");
  // With no storage at all, the end is reported at position 0.
  ExpectFailureLine(
      [] {
        std::int32_t Cursor = 0;
        AssertNextEvent(Cursor, leFinalize, "Empty");
      },
      "FAILURE: Empty: expected Finalize but log ended at position 0\n");
}

TEST_F(LifecycleLogDeathTest, NextEventMismatchNamesPositionAndBothEvents) {
  // A mismatch names the cursor position, then the expected event, then the logged one.
  ExpectFailureLine(
      [] {
        Log({leFinalize, leCopy});
        std::int32_t Cursor = 0;
        AssertNextEvent(Cursor, leCopy, "TestLifecyclePop: value must be copied out before finalize");
      },
      "FAILURE: TestLifecyclePop: value must be copied out before finalize: at position 0 expected Copy but got "
      "Finalize\n");
  ExpectFailureLine(
      [] {
        Log({leInitialize, leAddRef});
        std::int32_t Cursor = 0;
        AssertNextEvent(Cursor, leInitialize, "T");
        AssertNextEvent(Cursor, leCopy, "T");
      },
      "FAILURE: T: at position 1 expected Copy but got AddRef\n");
}

TEST_F(LifecycleLogDeathTest, NoMoreEventsListsTheSurplus) {
  // The surplus is listed as position:name pairs from the given position to the count.
  ExpectFailureLine(
      [] {
        Log({leCopy, leFinalize, leInitialize});
        AssertNoMoreEvents(2, "TestLifecyclePush");
      },
      "FAILURE: TestLifecyclePush: expected no more events at position 2 but 1 remain: [2:Initialize]\n");
  ExpectFailureLine(
      [] {
        Log({leCopy, leFinalize, leInitialize, leCopy});
        AssertNoMoreEvents(2, "TestLifecyclePop");
      },
      "FAILURE: TestLifecyclePop: expected no more events at position 2 but 2 remain: [2:Initialize, 3:Copy]\n");
  // An empty message still yields the ": " separator.
  ExpectFailureLine(
      [] {
        Log({leAddRef});
        AssertNoMoreEvents(0, "");
      },
      "FAILURE: : expected no more events at position 0 but 1 remain: [0:AddRef]\n");
}

// A canary's FLive points at a counter. Copying a canary in releases the old counter and counts
// the new one, and finalising it releases its counter.
TEST(CanaryTest, CopyAndFinalizeKeepTheCounters) {
  std::int32_t First = 1;
  std::int32_t Second = 1;
  TCanary Untracked;
  TCanary A;
  TCanary B;
  A.FLive = &First;
  B.FLive = &Second;

  TCanary C;
  C = A;  // tracked over untracked: the source's counter rises
  EXPECT_EQ(C.FLive, &First);
  EXPECT_EQ(First, 2);

  C = B;  // tracked over tracked: moves from one counter to the other
  EXPECT_EQ(C.FLive, &Second);
  EXPECT_EQ(First, 1);
  EXPECT_EQ(Second, 2);

  C = Untracked;  // untracked over tracked: the old counter drops
  EXPECT_EQ(C.FLive, nullptr);
  EXPECT_EQ(Second, 1);

  AssignToItself(B);  // itself: releases its count, then reads the cleared pointer
  EXPECT_EQ(B.FLive, nullptr);
  EXPECT_EQ(Second, 0);

  {
    TCanary D;
    D = A;
    EXPECT_EQ(First, 2);
    TCanary E(D);  // a byte copy: not counted
    EXPECT_EQ(E.FLive, &First);
    EXPECT_EQ(First, 2);
    // E took no count in its byte copy, so it is cleared before it is finalised. Only D's finalize
    // then decrements First.
    E.FLive = nullptr;
  }
  EXPECT_EQ(First, 1);  // D's finalize released its count

  { TCanary F; }  // finalising an untracked canary touches no counter
  EXPECT_EQ(First, 1);
  EXPECT_EQ(Second, 0);
  // Cleared so that A's finalize at the end of the test touches no counter.
  A.FLive = nullptr;
}

TEST(CanaryTest, UtilsOrderByAddress) {
  std::int32_t Counters[2] = {0, 0};
  TCanary Low;
  TCanary High;
  TCanary Nil;
  Low.FLive = &Counters[0];
  High.FLive = &Counters[1];
  EXPECT_TRUE(TCanaryUtils::LessThan(Low, High));
  EXPECT_TRUE(TCanaryUtils::GreaterThan(High, Low));
  EXPECT_FALSE(TCanaryUtils::LessThan(High, Nil));
  // The two counters are adjacent array elements, so their addresses differ by
  // sizeof(std::int32_t) and Compare returns the negated byte distance.
  EXPECT_EQ(TCanaryUtils::Compare(Low, High), -std::int64_t{sizeof(std::int32_t)});
  // A nil pointer orders below any counter's address.
  EXPECT_GT(TCanaryUtils::Compare(High, Nil), 0);
  EXPECT_EQ(TCanaryUtils::Compare(Low, Low), 0);
  EXPECT_TRUE(TCanaryUtils::Equals(Low, Low));
  EXPECT_FALSE(TCanaryUtils::Equals(Low, Nil));
  // Cleared before the canaries are finalised at the end of the test.
  Low.FLive = nullptr;
  High.FLive = nullptr;
}

TEST_F(LifecycleLogTest, TrackedUtilsCompareValuesAndLogNothing) {
  TTracked A;
  TTracked B;
  A.Value = -2147483647 - 1;
  B.Value = 2147483647;
  // Drops the two Initialize entries, so the count checked below reflects only the utils calls.
  ResetLog();
  // The difference of these extremes does not fit in 32 bits. The expected results are -1, 1 and
  // 0.
  EXPECT_EQ(TTrackedUtils::Compare(A, B), -1);
  EXPECT_EQ(TTrackedUtils::Compare(B, A), 1);
  EXPECT_EQ(TTrackedUtils::Compare(A, A), 0);
  EXPECT_TRUE(TTrackedUtils::LessThan(A, B));
  EXPECT_TRUE(TTrackedUtils::GreaterThan(B, A));
  EXPECT_FALSE(TTrackedUtils::Equals(A, B));
  EXPECT_EQ(GLifecycleLogCount, 0);
}

}  // namespace

namespace {

// The suite's lifecycle tests pass on the container as built, in their run
// order and also each on its own, and print nothing.
TEST(LifecycleSuiteDeathTest, TestsPassSilently) {
  using TTest = void (*)();
  // Listed in the suite's run order.
  const TTest Tests[] = {TestLifecyclePush,
                         TestLifecyclePop,
                         TestLifecycleEmpty,
                         TestLifecycleSetLengthGrow,
                         TestLifecycleSetLengthShrink,
                         TestLifecycleRemoveAt,
                         TestLifecycleInsertAt,
                         TestLifecycleSqueeze,
                         TestLifecycleCopyOnWrite};
  // First run in one child that shares the log across all the tests.
  EXPECT_EXIT(
      {
        MatchStandardOutputOnly();
        for (TTest T : Tests) T();
        std::exit(0);
      },
      testing::ExitedWithCode(0), testing::Eq(std::string()));
  // Then each runs in a fresh child after ReleaseLifecycleLog, so none of them relies on log state
  // an earlier one left behind.
  for (TTest T : Tests) {
    EXPECT_EXIT(
        {
          MatchStandardOutputOnly();
          ReleaseLifecycleLog();
          T();
          std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Eq(std::string()));
  }
}

}  // namespace

}  // namespace plasticarray::unittests

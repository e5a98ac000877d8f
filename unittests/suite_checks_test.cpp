/*
 * Tests the self-test suite's helpers: the int and byte-string utility policies, the two int
 * compare functions, the exact line each failing check prints, and how MakeIntArray builds
 * containers. Failing checks run in a death-test child whose standard output is redirected through
 * ChildStdout. After the child exits with 1, the parent compares the captured text byte for byte.
 * PlasticArrayAccess reads a container's block, capacity and reference count, which MakeIntArray's
 * tests inspect directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plasticarray/checks.h"
#include "plasticarray/heap.h"
#include "plasticarray/childstdout.h"
#include "plasticarray/plasticarrayaccess.h"
#include "plasticarray/testpolicies.h"

namespace plasticarray::unittests {

// Tests of the self-test suite itself.
using namespace selftests;

namespace {

using Access = PlasticArrayAccess;

// ---- The suite's element policies and compare functions.

TEST(SuitePolicyTest, IntUtilsOrderIsSignedAndCompareIsAUnitSign) {
  // The smallest and largest int32 are compared both ways. A subtraction-based compare would wrap
  // on this pair, so these cases pin the results to exactly -1 and 1.
  EXPECT_EQ(TIntUtils::Compare(-2147483647 - 1, 2147483647), -1);
  EXPECT_EQ(TIntUtils::Compare(2147483647, -2147483647 - 1), 1);
  EXPECT_EQ(TIntUtils::Compare(5, 5), 0);
  EXPECT_TRUE(TIntUtils::LessThan(-1, 0));
  EXPECT_FALSE(TIntUtils::GreaterThan(-1, 0));
  EXPECT_TRUE(TIntUtils::Equals(7, 7));
  EXPECT_FALSE(TIntUtils::Equals(7, -7));
}

TEST(SuitePolicyTest, StrUtilsOrdersByUnsignedBytesWithPrefixesFirst) {
  struct TCase {
    rt::ByteString A, B;
    std::int64_t Compare;
  };
  // 0x80 above 0x7f and "a\xff" above "a\x01" require unsigned bytes, and "app" before "apple"
  // puts prefixes first. Compare must return exactly -1, 0 or 1, and each predicate must agree
  // with it.
  const TCase Cases[] = {
      {"apple", "banana", -1}, {"cherry", "banana", 1}, {"banana", "banana", 0},
      {"", "apple", -1},       {"app", "apple", -1},    {"apple", "app", 1},
      {"\x80", "\x7f", 1},     {"a\xff", "a\x01", 1},   {"", "", 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.A.View()) + " vs " + std::string(C.B.View()));
    EXPECT_EQ(TStrUtils::Compare(C.A, C.B), C.Compare);
    EXPECT_EQ(TStrUtils::LessThan(C.A, C.B), C.Compare < 0);
    EXPECT_EQ(TStrUtils::GreaterThan(C.A, C.B), C.Compare > 0);
    EXPECT_EQ(TStrUtils::Equals(C.A, C.B), C.Compare == 0);
  }
  // Separately built strings with the same bytes are equal.
  rt::ByteString Built = "ban";
  // Built by appending, so Equals has to compare contents, not which block holds them.
  Built += "ana";
  EXPECT_TRUE(TStrUtils::Equals(Built, "banana"));
}

TEST(SuitePolicyTest, CompareFunctionsGiveOppositeUnitSigns) {
  // Equal values give 0 both ways, and on the extreme pair the two functions give opposite unit
  // signs without overflow.
  EXPECT_EQ(IntAscending(3, 3), 0);
  EXPECT_EQ(IntDescending(3, 3), 0);
  EXPECT_EQ(IntAscending(-2147483647 - 1, 2147483647), -1);
  EXPECT_EQ(IntAscending(2147483647, -2147483647 - 1), 1);
  EXPECT_EQ(IntDescending(-2147483647 - 1, 2147483647), 1);
  EXPECT_EQ(IntDescending(2147483647, -2147483647 - 1), -1);
}

TEST(SuitePolicyTest, CompareFunctionsSortBothWays) {
  TIntArray A = MakeIntArray({5, 3, 1, 4, 2});
  // Sorting the same array again with the descending function reverses it.
  A.Sort(IntAscending);
  EXPECT_EQ((std::vector<std::int32_t>{A.GetItem(0), A.GetItem(1), A.GetItem(2), A.GetItem(3), A.GetItem(4)}),
            (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  A.Sort(IntDescending);
  EXPECT_EQ((std::vector<std::int32_t>{A.GetItem(0), A.GetItem(1), A.GetItem(2), A.GetItem(3), A.GetItem(4)}),
            (std::vector<std::int32_t>{5, 4, 3, 2, 1}));
}

// ---- The failure line.

struct TFailureCase {
  const char* Name;
  // Check runs inside the death-test child. Line is the complete standard output it must leave,
  // including the final newline.
  std::function<void()> Check;
  std::string Line;
};

TEST(SuiteFailureLineDeathTest, EachCheckWritesExactlyItsLineAndExitsWithOne) {
  // Each line is "FAILURE: " plus the message. AssertEquals appends " (got X, expected Y)".
  // Strings are quoted without escaping, so quotes, line feeds and a zero byte appear raw. Numbers
  // in a braced message are written in decimal.
  const TFailureCase Cases[] = {
      {"integer AssertEquals", [] { AssertEquals(42, 99, "TestPopBasic: popped wrong value"); },
       "FAILURE: TestPopBasic: popped wrong value (got 42, expected 99)\n"},
      {"smallest integer", [] { AssertEquals(-2147483647 - 1, 0, "m"); },
       "FAILURE: m (got -2147483648, expected 0)\n"},
      {"negative expected", [] { AssertEquals(0, -7, "m"); }, "FAILURE: m (got 0, expected -7)\n"},
      {"string AssertEquals", [] { AssertEquals(rt::ByteString("apple"), "banana", "TestStringArray: [0]"); },
       "FAILURE: TestStringArray: [0] (got \"apple\", expected \"banana\")\n"},
      {"empty expected string", [] { AssertEquals(rt::ByteString("x"), "", "m"); },
       "FAILURE: m (got \"x\", expected \"\")\n"},
      {"string with a quote and a line feed", [] { AssertEquals(rt::ByteString("a\"b\nc"), "d", "m"); },
       "FAILURE: m (got \"a\"b\nc\", expected \"d\")\n"},
      {"string with a zero byte", [] { AssertEquals(rt::ByteString(std::string_view("a\0b", 3)), "a", "m"); },
       std::string("FAILURE: m (got \"a\0b\", expected \"a\")\n", 37)},
      {"strings differing only in length", [] { AssertEquals(rt::ByteString("ab"), "abc", "m"); },
       "FAILURE: m (got \"ab\", expected \"abc\")\n"},
      {"AssertTrue", [] { AssertTrue(false, "TestEmptyState: new array should be empty"); },
       "FAILURE: TestEmptyState: new array should be empty\n"},
      {"AssertFalse", [] { AssertFalse(true, "say \"no\"\nthen stop"); }, "FAILURE: say \"no\"\nthen stop\n"},
      {"message with a number", [] { AssertTrue(false, {"TestItemsReadWrite: read item[", -7, "]"}); },
       "FAILURE: TestItemsReadWrite: read item[-7]\n"},
      {"message ending in a number",
       [] { AssertEquals(19, 20, {"TestPushPopRoundTrip: pop at step ", 1}); },
       "FAILURE: TestPushPopRoundTrip: pop at step 1 (got 19, expected 20)\n"},
      {"Fail with an empty message", [] { Fail(""); }, "FAILURE: \n"},
      {"only the first failed check", [] {
         // The first failure ends the child, so "second" never reaches the output.
         AssertTrue(false, "first");
         AssertTrue(false, "second");
       },
       "FAILURE: first\n"},
  };
  for (const TFailureCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    ChildStdout Out;
    // The stderr pattern is empty and matches anything, because the text under test is stdout. If
    // a check returned instead of exiting, "check returned" would enter the captured text and the
    // exit code would be 0, failing both expectations.
    EXPECT_EXIT(
        {
          Out.Redirect();
          C.Check();
          std::fputs("check returned\n", stdout);
          std::exit(0);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(Out.Take(), C.Line);
  }
}

TEST(SuiteFailureLineTest, PassingChecksWriteNothing) {
  // Passing checks must print nothing, including for the smallest int and for strings holding a
  // quote or nothing at all.
  testing::internal::CaptureStdout();
  AssertTrue(true, "m");
  AssertFalse(false, "m");
  AssertEquals(-2147483647 - 1, -2147483647 - 1, "m");
  AssertEquals(rt::ByteString(""), "", "m");
  AssertEquals(rt::ByteString("a\"b"), "a\"b", "m");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// ---- MakeIntArray.

void ExpectBuilt(const TIntArray& A, const std::vector<std::int32_t>& Values, std::int64_t Capacity) {
  // An empty build has no block, capacity 0 and reference count 0. Any other build is the array's
  // sole holder, with count 1.
  EXPECT_EQ(Access::Block(A) == nullptr, Values.empty());
  EXPECT_EQ(Access::Capacity(A), Capacity);
  EXPECT_EQ(Access::RefCount(A), Values.empty() ? 0 : 1);
  ASSERT_EQ(A.GetFilledLength(), Values.size());
  for (std::uint32_t I = 0; I < A.GetFilledLength(); ++I) EXPECT_EQ(A.GetItem(I), Values[I]) << "item " << I;
}

TEST(SuiteMakeIntArrayTest, BuildsBySinglePushesWithoutPresizing) {
  ExpectBuilt(MakeIntArray({}), {}, 0);
  ExpectBuilt(MakeIntArray({42}), {42}, 1);
  // The capacities, 1 after one push and 6 after five, show that the builder pushes one value at a
  // time and does not reserve the final length up front.
  ExpectBuilt(MakeIntArray({5, 3, 1, 4, 2}), {5, 3, 1, 4, 2}, 6);
}

TEST(SuiteMakeIntArrayTest, AssigningOverAHeldContainerReleasesItsBlock) {
  TIntArray A = MakeIntArray({1, 2, 3});
  const std::uint64_t Bytes = HeapBytesInUse();
  // The old block is released when A is overwritten, so usage is unchanged. A then holds the new
  // values with capacity 3.
  A = MakeIntArray({4, 5, 6});
  EXPECT_EQ(HeapBytesInUse(), Bytes);
  ExpectBuilt(A, {4, 5, 6}, 3);
}

}  // namespace

}  // namespace plasticarray::unittests

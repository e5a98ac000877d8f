/*
 * Exercises the runtime layer through what can be observed from outside: error reports,
 * reference-counted byte strings and plain arrays. Death tests run a lambda through RunAsProgram
 * in a child process and match its exit code and standard-error text. The other tests read
 * HeapBytesInUse before and after a scope to show that every block taken is given back. Tracked
 * elements record lifecycle events, and TakeEvents drains them, so the order of initialisation and
 * finalisation can be compared as a list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>

#include "plasticarray/bytestring.h"
#include "plasticarray/deathtest.h"
#include "plasticarray/heap.h"
#include "plasticarray/plainarray.h"
#include "plasticarray/runtimeerror.h"
#include "plasticarray/selfassign.h"
#include "plasticarray/tracked.h"

namespace plasticarray::unittests {

using rt::ByteString;

namespace {

// Each of the five raising routines ends with exit code 217. The location in parentheses names
// runtime_test.cpp, the caller's file, so the file and line come from the call site and not from
// the runtime's own source.
TEST(RuntimeErrorDeathTest, EachKindEndsWith217AndNamesFileAndLine) {
  EXPECT_EXIT(RunAsProgram([] { rt::Assert(false); }), testing::ExitedWithCode(217),
              "^error: assertion failed \\(.*runtime_test\\.cpp:[0-9]+\\)\n");
  EXPECT_EXIT(RunAsProgram([] { rt::Assert(false, "bad state"); }), testing::ExitedWithCode(217),
              "^error: assertion failed: bad state \\(.*runtime_test\\.cpp:[0-9]+\\)\n");
  EXPECT_EXIT(RunAsProgram([] { rt::CheckRange(false); }), testing::ExitedWithCode(217),
              "^error: range check failed \\(.*runtime_test\\.cpp:[0-9]+\\)\n");
  EXPECT_EXIT(RunAsProgram([] { rt::RaiseError("something broke"); }), testing::ExitedWithCode(217),
              "^error: something broke \\(.*runtime_test\\.cpp:[0-9]+\\)\n");
  EXPECT_EXIT(RunAsProgram([] { rt::RaiseOutOfMemory(); }), testing::ExitedWithCode(217),
              "^error: out of memory \\(.*runtime_test\\.cpp:[0-9]+\\)\n");
}

// Throws std::bad_alloc directly instead of going through rt::RaiseOutOfMemory, so the expected
// reports below carry no file-and-line suffix.
[[noreturn]] void ThrowBadAlloc() { throw std::bad_alloc(); }

// Memory that ran out outside the heap has no place to report.
TEST(RuntimeErrorDeathTest, BadAllocAtTheTopIsOutOfMemory) {
  struct TThrowsOnEnd {
    ~TThrowsOnEnd() { ThrowBadAlloc(); }  // ends in std::terminate
  };
  // This bad_alloc escapes the lambda as an ordinary exception and is reported as a bare
  // out-of-memory line.
  EXPECT_EXIT(RunAsProgram([] { ThrowBadAlloc(); }), testing::ExitedWithCode(217), "^error: out of memory\n");
  // Here the throw leaves a destructor, which is noexcept by default. The report must still be the
  // same bare line with exit code 217.
  EXPECT_EXIT(RunAsProgram([] { TThrowsOnEnd T; }), testing::ExitedWithCode(217), "^error: out of memory\n");
}

TEST(RuntimeErrorDeathTest, CleanUpsRunBeforeTheReport) {
  struct TCleanUp {
    ~TCleanUp() { std::fputs("clean-up ran\n", stderr); }
  };
  // The pattern is ordered: the destructor's line must come before the error line. That holds only
  // if C is destroyed on the way out, before the report is written.
  EXPECT_EXIT(RunAsProgram([] {
                TCleanUp C;
                rt::Assert(false);
              }),
              testing::ExitedWithCode(217), "clean-up ran\nerror: assertion failed");
}

TEST(RuntimeErrorDeathTest, ErrorInADestructorStillEndsWith217) {
  struct TThrowsOnEnd {
    ~TThrowsOnEnd() { rt::Assert(false, "in destructor"); }
  };
  // The assert fires while T is destroyed at the end of the lambda. The expected message and exit
  // code match those from ordinary code.
  EXPECT_EXIT(RunAsProgram([] { TThrowsOnEnd T; }), testing::ExitedWithCode(217),
              "error: assertion failed: in destructor");
}

TEST(RuntimeErrorDeathTest, HeapReportIsWrittenAfterTheErrorReport) {
  EXPECT_EXIT(RunAsProgram([] {
                // This 24-byte block is never released. After the error line, the heap report
                // lists exactly one block of 24 bytes, and the pattern fixes the error report
                // first.
                HeapAllocate(24);
                rt::Assert(false);
              }),
              testing::ExitedWithCode(217),
              "error: assertion failed .*\nheap: 1 unreleased blocks, 24 bytes:\nheap:   24 bytes at ");
}

TEST(RuntimeErrorTest, RunGuardedReturnsZeroWithoutError) {
  // With no error, RunGuarded returns 0 instead of the 217 an error produces.
  EXPECT_EQ(rt::RunGuarded([] {}), 0);
}

TEST(ByteStringTest, IsOnePointerAndEmptyHoldsNoBlock) {
  // The whole value is one pointer-sized field. Both a default string and one built from "" leave
  // heap usage unchanged, yet they read as length 0, give a terminated empty Data() and compare
  // equal.
  static_assert(sizeof(ByteString) == sizeof(void*));
  const std::uint64_t Before = HeapBytesInUse();
  ByteString Empty;
  ByteString AlsoEmpty("");
  EXPECT_EQ(HeapBytesInUse(), Before);
  EXPECT_EQ(Empty.Length(), 0u);
  EXPECT_STREQ(AlsoEmpty.Data(), "");
  EXPECT_TRUE(Empty == AlsoEmpty);
}

TEST(ByteStringTest, CopiesShareOneBlockAndTheLastReleasesIt) {
  const std::uint64_t Before = HeapBytesInUse();
  {
    ByteString A("hello");
    const std::uint64_t WithOne = HeapBytesInUse();
    // Copy construction, copy assignment and self-assignment only add holders: usage stays at
    // WithOne, and A and C point at the same bytes.
    ByteString B = A;
    ByteString C;
    C = B;
    AssignToItself(C);
    EXPECT_EQ(HeapBytesInUse(), WithOne);
    EXPECT_EQ(A.Data(), C.Data());
    // Reassigning A detaches it while B and C keep "hello". Leaving the scope drops the last
    // holder, and usage returns to Before.
    A = ByteString("other");
    EXPECT_EQ(B.View(), "hello");
    EXPECT_EQ(C.View(), "hello");
  }
  EXPECT_EQ(HeapBytesInUse(), Before);
}

TEST(ByteStringTest, WritesDoNotReachOtherHolders) {
  ByteString A("abc");
  ByteString B = A;
  // UniqueData detaches B from the block it shares with A before handing out a writable pointer,
  // so A keeps "abc".
  B.UniqueData()[0] = 'x';
  EXPECT_EQ(A.View(), "abc");
  EXPECT_EQ(B.View(), "xbc");
  ByteString C = A;
  // SetLength also detaches. Growing pads with zero bytes ("abc" becomes "abc" plus two zeros),
  // shrinking truncates, and length 0 makes the string empty.
  C.SetLength(5);
  EXPECT_EQ(A.View(), "abc");
  EXPECT_EQ(C.View(), std::string_view("abc\0\0", 5));
  C.SetLength(2);
  EXPECT_EQ(C.View(), "ab");
  C.SetLength(0);
  EXPECT_TRUE(C.IsEmpty());
}

TEST(ByteStringTest, OrdersBytewiseAsUnsignedWithPrefixFirst) {
  struct TCase {
    ByteString A, B;
    int Sign;
  };
  // The empty string sorts first and a prefix sorts before its extensions. 0x7f below 0x80 and
  // 0xff above 0x01 require unsigned bytes. The embedded-zero pair shows that comparison does not
  // stop at a zero byte.
  const TCase Cases[] = {
      {"", "", 0},          {"", "a", -1},           {"a", "", 1},
      {"abc", "abd", -1},   {"abc", "abc", 0},        {"ab", "abc", -1},
      {"b", "abc", 1},      {"\x7f", "\x80", -1},     {"\xff", "\x01", 1},
      {ByteString(std::string_view("a\0b", 3)), ByteString(std::string_view("a\0c", 3)), -1},
  };
  for (const TCase& C : Cases) {
    const auto Order = C.A <=> C.B;
    // Only the sign of the three-way result is checked, so it is collapsed to -1, 0 or 1.
    const int Sign = Order < 0 ? -1 : Order > 0 ? 1 : 0;
    EXPECT_EQ(Sign, C.Sign) << '"' << C.A.View() << "\" vs \"" << C.B.View() << '"';
    EXPECT_EQ(C.A == C.B, C.Sign == 0);
  }
}

TEST(ByteStringTest, ConcatenatesAndFormatsDecimals) {
  EXPECT_EQ((ByteString("Got ") + rt::ToDecimal(42) + ", expected " + rt::ToDecimal(-7)).View(),
            "Got 42, expected -7");
  // The cases cover both ends of int32, 4294967295 above the int32 range, and INT64_MIN, whose
  // magnitude has no positive int64 counterpart.
  const std::pair<std::int64_t, std::string_view> Cases[] = {
      {0, "0"}, {-1, "-1"}, {2147483647, "2147483647"}, {-2147483648LL, "-2147483648"},
      {INT64_MIN, "-9223372036854775808"}, {4294967295LL, "4294967295"}};
  for (const auto& [Value, Text] : Cases) EXPECT_EQ(rt::ToDecimal(Value).View(), Text);
}

TEST(PlainArrayTest, SetLengthZeroesThenInitialisesAndReleaseFinalisesAscending) {
  const std::uint64_t Before = HeapBytesInUse();
  {
    rt::PlainArray<std::int32_t> Ints;
    Ints.SetLength(3);
    EXPECT_EQ(Ints.Length(), 3);
    // Length 3 adds 16 bytes plus 4 per int32, which is 28. Growing to 5 adds 16 + 20 = 36. New
    // slots read 0 and kept slots keep their values.
    EXPECT_EQ(HeapBytesInUse() - Before, 16u + 3 * 4);
    for (std::int64_t I = 0; I < 3; ++I) EXPECT_EQ(Ints[I], 0);
    Ints[1] = 7;
    Ints.SetLength(5);
    EXPECT_EQ(Ints[1], 7);
    EXPECT_EQ(Ints[4], 0);
    EXPECT_EQ(HeapBytesInUse() - Before, 16u + 5 * 4);
  }
  EXPECT_EQ(HeapBytesInUse(), Before);

  TakeEvents();
  {
    rt::PlainArray<Tracked> Items;
    Items.SetLength(2);
    // Growing from empty records one Init per new element.
    EXPECT_EQ(TakeEvents(), (Events{"Init", "Init"}));
    Items[0].Value = 1;
    Items[1].Value = 2;
    Items.SetLength(3);  // sole holder: kept elements move as bytes
    EXPECT_EQ(TakeEvents(), (Events{"Init"}));
    EXPECT_EQ(Items[1].Value, 2);
  }
  // Each Fin event carries the element's Value. Indices 0, 1 and 2 hold 1, 2 and 0, so this list
  // shows finalisation in ascending index order.
  EXPECT_EQ(TakeEvents(), (Events{"Fin1", "Fin2", "Fin0"}));
}

TEST(PlainArrayTest, SharedValuesKeepTheirElements) {
  rt::PlainArray<std::int32_t> A;
  A.SetLength(2);
  A[0] = 5;
  rt::PlainArray<std::int32_t> B = A;
  // B starts out sharing A's block. Growing or emptying B detaches it, so A stays at length 2 with
  // A[0] still 5.
  B.SetLength(3);
  EXPECT_EQ(A.Length(), 2);
  EXPECT_EQ(B[0], 5);
  B.SetLength(0);
  EXPECT_EQ(B.Length(), 0);
  EXPECT_EQ(A[0], 5);
}

TEST(PlainArrayDeathTest, IndexOutsideIsARangeFailure) {
  // Index 0 on an empty array, one past the end and -1 all fail the range check. The first pattern
  // shows that the reported location lies in plainarray.h, not at the caller.
  EXPECT_EXIT(RunAsProgram([] {
                rt::PlainArray<std::int32_t> A;
                A[0] = 1;
              }),
              testing::ExitedWithCode(217), "range check failed \\(.*plainarray\\.h:[0-9]+\\)");
  EXPECT_EXIT(RunAsProgram([] {
                rt::PlainArray<std::int32_t> A;
                A.SetLength(2);
                A[2] = 1;
              }),
              testing::ExitedWithCode(217), "range check failed");
  EXPECT_EXIT(RunAsProgram([] {
                rt::PlainArray<std::int32_t> A;
                A.SetLength(2);
                A[-1] = 1;
              }),
              testing::ExitedWithCode(217), "range check failed");
}

}  // namespace

}  // namespace plasticarray::unittests

/*
 * Checks the comparison policies against their contract: DefaultNumericUtils for integers and
 * pointers, DefaultUtils for doubles and byte strings, and DefaultUnorderedUtils for identity-only
 * pointers. ExpectConsistent ties Compare's sign to LessThan and GreaterThan, so a Compare that
 * wrapped on large gaps would fail it. The death tests expect any ordering request on unordered
 * data to exit with status 217 and a report naming genericutils.h.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "plasticarray/bytestring.h"
#include "plasticarray/deathtest.h"
#include "plasticarray/genericutils.h"

namespace plasticarray::unittests {

namespace {

// Reduces Compare's result to -1, 0 or 1, so only its direction is checked against LessThan and
// GreaterThan.
int Sign(std::int64_t V) { return V < 0 ? -1 : V > 0 ? 1 : 0; }

// Every policy must give Compare the sign that LessThan/GreaterThan imply.
template <class U, class T>
void ExpectConsistent(const T& A, const T& B) {
  const int S = Sign(U::Compare(A, B));
  EXPECT_EQ(S < 0, U::LessThan(A, B));
  EXPECT_EQ(S > 0, U::GreaterThan(A, B));
}

TEST(DefaultNumericUtilsTest, NarrowIntegersCompareByExactDifference) {
  using I32 = DefaultNumericUtils<std::int32_t>;
  // The difference is exact in 64 bits: 2147483647 - (-2147483648) = 4294967295, which a 32-bit
  // result could not hold.
  EXPECT_EQ(I32::Compare(2147483647, -2147483647 - 1), 4294967295LL);
  EXPECT_EQ(I32::Compare(-2147483647 - 1, 2147483647), -4294967295LL);
  EXPECT_EQ(I32::Compare(5, 5), 0);
  EXPECT_TRUE(I32::LessThan(-1, 0));
  EXPECT_TRUE(I32::Equals(7, 7));

  using U32 = DefaultNumericUtils<std::uint32_t>;
  EXPECT_TRUE(U32::LessThan(0u, 4294967295u));
  // The difference is taken signed rather than wrapped: 0 - 4294967295 gives -4294967295, not a
  // large positive number.
  EXPECT_EQ(U32::Compare(0u, 4294967295u), -4294967295LL);

  using U16 = DefaultNumericUtils<std::uint16_t>;
  EXPECT_EQ(U16::Compare(0, 65535), -65535);
  EXPECT_TRUE(U16::GreaterThan(65535, 0));
}

TEST(DefaultNumericUtilsTest, WideUnsignedAndPointersKeepTheSignOfTheOrder) {
  using U64 = DefaultNumericUtils<std::uint64_t>;
  const std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(U64::Compare(1, 2), -1);
  EXPECT_LT(U64::Compare(0, Max), 0);
  EXPECT_GT(U64::Compare(Max, 0), 0);
  EXPECT_TRUE(U64::LessThan(0, Max));
  EXPECT_EQ(U64::Compare(Max, Max), 0);
  const std::uint64_t Half = std::uint64_t{1} << 63;
  // With Half = 2^63, Half - 0 exceeds the int64 maximum and is expected clamped, while 0 - Half
  // is exactly -2^63 and fits.
  EXPECT_EQ(U64::Compare(Half, 0), std::numeric_limits<std::int64_t>::max());  // clamped
  EXPECT_EQ(U64::Compare(0, Half), std::numeric_limits<std::int64_t>::min());  // exact
  // Extremes and neighbours across 2^63, where a wrapped difference would flip the sign.
  const std::uint64_t Pairs[][2] = {{0, Max}, {Max, 0}, {Half, Half - 1}, {Half - 1, Half}, {3, 3}, {Max - 1, Max}};
  for (const auto& P : Pairs) ExpectConsistent<U64>(P[0], P[1]);

  using Ptr = DefaultNumericUtils<void*>;
  // Addresses are built from integers and only compared, never dereferenced.
  void* Low = reinterpret_cast<void*>(std::uintptr_t{0});
  void* High = reinterpret_cast<void*>(std::numeric_limits<std::uintptr_t>::max());
  void* One = reinterpret_cast<void*>(std::uintptr_t{1});
  void* Two = reinterpret_cast<void*>(std::uintptr_t{2});
  EXPECT_EQ(Ptr::Compare(One, Two), -1);
  EXPECT_LT(Ptr::Compare(Low, High), 0);
  EXPECT_GT(Ptr::Compare(High, Low), 0);
  EXPECT_TRUE(Ptr::LessThan(Low, High));
  EXPECT_TRUE(Ptr::Equals(One, One));
  ExpectConsistent<Ptr>(Low, High);
  ExpectConsistent<Ptr>(High, Low);
}

TEST(DefaultUtilsTest, DoublesOrderNumericallyAndNaNIsNeverEqualOrOrdered) {
  using D = DefaultUtils<double>;
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(D::Compare(1.5, 2.5), -1);
  EXPECT_EQ(D::Compare(2.5, 1.5), 1);
  EXPECT_TRUE(D::Equals(-0.0, 0.0));
  EXPECT_EQ(D::Compare(-0.0, 0.0), 0);
  // With NaN on either side, Compare returns 0 while Equals stays false, so a zero Compare does
  // not imply Equals here.
  for (double Other : {NaN, 0.0, 1.0}) {
    EXPECT_FALSE(D::Equals(NaN, Other));
    EXPECT_FALSE(D::LessThan(NaN, Other));
    EXPECT_FALSE(D::GreaterThan(Other, NaN));
    EXPECT_EQ(D::Compare(NaN, Other), 0);
    EXPECT_EQ(D::Compare(Other, NaN), 0);
  }
}

TEST(DefaultUtilsTest, ByteStringsOrderBytewise) {
  using S = DefaultUtils<rt::ByteString>;
  // Bytes compare as unsigned, so "\x80" sorts above "\x7f".
  const rt::ByteString Apple("apple"), App("app"), Empty, High("\x80"), Low("\x7f");
  EXPECT_EQ(S::Compare(App, Apple), -1);
  EXPECT_EQ(S::Compare(Apple, App), 1);
  EXPECT_EQ(S::Compare(Apple, rt::ByteString("apple")), 0);
  EXPECT_TRUE(S::Equals(Apple, rt::ByteString("apple")));
  EXPECT_FALSE(S::Equals(App, Apple));
  EXPECT_TRUE(S::LessThan(Empty, App));
  EXPECT_TRUE(S::GreaterThan(High, Low));
  // The first differing byte decides, before length is considered.
  EXPECT_TRUE(S::GreaterThan(High, rt::ByteString("\x7f\x7f\x7f")));
}

TEST(DefaultUnorderedUtilsTest, EqualsIsIdentity) {
  struct TObject {
    int Contents;
  };
  // Equal contents, distinct objects: only the address counts.
  TObject A{1}, B{1};
  using U = DefaultUnorderedUtils<TObject*>;
  EXPECT_TRUE(U::Equals(&A, &A));
  EXPECT_FALSE(U::Equals(&A, &B));
}

TEST(DefaultUnorderedUtilsDeathTest, OrderingIsARuntimeError) {
  struct TObject {
    int Contents;
  };
  // Static so the captureless lambdas below can name them.
  static TObject A{1}, B{2};
  using U = DefaultUnorderedUtils<TObject*>;
  const char* Report = "^error: tried to compare unordered data \\(.*genericutils\\.h:[0-9]+\\)\n";
  EXPECT_EXIT(RunAsProgram([] { U::LessThan(&A, &B); }), testing::ExitedWithCode(217), Report);
  EXPECT_EXIT(RunAsProgram([] { U::GreaterThan(&A, &B); }), testing::ExitedWithCode(217), Report);
  // Even comparing a pointer with itself is refused.
  EXPECT_EXIT(RunAsProgram([] { U::Compare(&A, &A); }), testing::ExitedWithCode(217), Report);
}

}  // namespace

}  // namespace plasticarray::unittests

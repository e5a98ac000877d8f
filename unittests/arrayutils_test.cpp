#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "plasticarray/arrayutils.h"
#include "plasticarray/bytestring.h"
#include "plasticarray/heap.h"
#include "plasticarray/random.h"

namespace plasticarray::unittests {

namespace {

// Counts the evaluations of a search over ascending items.
struct TCountingSearch {
  const std::vector<std::int32_t>* Items;
  std::int32_t Target;
  int Evaluations = 0;
  std::int64_t operator()(std::int32_t I) {
    ++Evaluations;
    return std::int64_t{(*Items)[static_cast<std::size_t>(I)]} - Target;
  }
};

TEST(BinarySearchTest, OddItemsTable) {
  const std::vector<std::int32_t> Items = {1, 3, 5, 7, 9, 11, 13};
  struct TCase {
    std::int32_t Target, Result;
    int Evaluations;
  };
  // Absent targets: 4 gives the insertion point, 6 one before it.
  const TCase Cases[] = {{7, 3, 1}, {1, 0, 3}, {13, 6, 3}, {4, 2, 3}, {6, 2, 3}, {0, 0, 3}, {14, 6, 3}};
  for (const TCase& C : Cases) {
    TCountingSearch Search{&Items, C.Target};
    EXPECT_EQ(BinarySearch(0, 7, Search), C.Result) << "target " << C.Target;
    EXPECT_EQ(Search.Evaluations, C.Evaluations) << "target " << C.Target;
  }
}

TEST(BinarySearchTest, TakesTheCallbackTypeWithContext) {
  const std::vector<std::int32_t> Items = {1, 3, 5, 7, 9, 11, 13};
  const std::int32_t Target = 11;
  int Evaluations = 0;
  auto Lambda = [&](std::int32_t I) {
    ++Evaluations;
    return std::int64_t{Items[static_cast<std::size_t>(I)]} - Target;
  };
  const TSearchEvaluationFunc Func = Lambda;
  EXPECT_EQ(BinarySearch(0, 7, Func), 5);
  EXPECT_EQ(Evaluations, 2);
}

TEST(BinarySearchTest, OneIndexRangeProbesItOnce) {
  for (const std::int64_t Sign : {-1, 0, 1}) {
    int Evaluations = 0;
    std::int32_t Probed = -1;
    const std::int32_t Result = BinarySearch(5, 6, [&](std::int32_t I) {
      ++Evaluations;
      Probed = I;
      return Sign;
    });
    EXPECT_EQ(Result, 5);
    EXPECT_EQ(Probed, 5);
    EXPECT_EQ(Evaluations, 1);
  }
}

TEST(BinarySearchTest, WidestRangeStaysInsideWithoutOverflow) {
  constexpr std::int32_t L = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t R = std::numeric_limits<std::int32_t>::max();
  for (const std::int64_t Sign : {-1, 1}) {
    std::vector<std::int32_t> Probes;
    const std::int32_t Result = BinarySearch(L, R, [&](std::int32_t I) {
      Probes.push_back(I);
      return Sign;
    });
    ASSERT_FALSE(Probes.empty());
    EXPECT_EQ(Probes.front(), -1);
    EXPECT_LE(Probes.size(), 32u);  // floor(log2(4294967295)) + 1
    for (std::int32_t P : Probes) EXPECT_TRUE(P >= L && P <= R - 1) << P;
    EXPECT_EQ(Result, Sign < 0 ? R - 1 : L);
  }
}

// Over every length up to 70 and every target, matching or between items:
// the evaluation bound holds, probes stay inside, a match is found, and a
// miss lands on the insertion point or one before it, by the last sign.
TEST(BinarySearchTest, BoundsAndResultsOverAllSmallRanges) {
  for (std::int32_t N = 1; N <= 70; ++N) {
    std::vector<std::int32_t> Items(static_cast<std::size_t>(N));
    for (std::int32_t I = 0; I < N; ++I) Items[static_cast<std::size_t>(I)] = 2 * I + 1;
    const int Bound = static_cast<int>(std::floor(std::log2(N))) + 1;
    for (std::int32_t Target = 0; Target <= 2 * N; ++Target) {
      int Evaluations = 0;
      std::int64_t LastSign = 0;
      const std::int32_t Result = BinarySearch(0, N, [&](std::int32_t I) {
        EXPECT_TRUE(I >= 0 && I < N);
        ++Evaluations;
        LastSign = std::int64_t{Items[static_cast<std::size_t>(I)]} - Target;
        return LastSign;
      });
      ASSERT_LE(Evaluations, Bound) << N << " " << Target;
      ASSERT_TRUE(Result >= 0 && Result < N);
      const auto Insertion =
          static_cast<std::int32_t>(std::lower_bound(Items.begin(), Items.end(), Target) - Items.begin());
      if (Target % 2 == 1) {
        EXPECT_EQ(Result, Insertion) << N << " " << Target;
      } else {
        EXPECT_EQ(Result, LastSign > 0 ? Insertion : Insertion - 1) << N << " " << Target;
      }
    }
  }
}

TEST(JoinTest, Table) {
  struct TCase {
    std::vector<std::string> Items;
    std::string Separator, Expected;
  };
  const TCase Cases[] = {
      {{"x", "y", "z"}, "s", "xsysz"},
      {{}, "s", ""},
      {{"x"}, "s", "x"},
      {{"x", "y"}, "", "xy"},
      {{"ab", "", "cd"}, ", ", "ab, , cd"},  // an empty item still has its separators
      {{"", "a", ""}, "-", "-a-"},
      {{"", ""}, "--", "--"},
      {{"", "", ""}, "", ""},
      {{std::string("\0\xff", 2), "\x80"}, std::string(1, '\0'), std::string("\0\xff\0\x80", 4)},
  };
  for (const TCase& C : Cases) {
    std::vector<rt::ByteString> Input;
    for (const std::string& Item : C.Items) Input.emplace_back(Item);
    const rt::ByteString Result = Join(Input, rt::ByteString(C.Separator));
    EXPECT_EQ(std::string(Result.View()), C.Expected) << "separator '" << C.Separator << "'";
    EXPECT_EQ(Result.Data()[Result.Length()], '\0') << "separator '" << C.Separator << "'";
  }
}

TEST(JoinTest, LeavesItsInputsUnchanged) {
  const std::vector<rt::ByteString> Input = {"one", "two"};
  const rt::ByteString Separator = "+";
  EXPECT_EQ(Join(Input, Separator), rt::ByteString("one+two"));
  EXPECT_EQ(Input[0], rt::ByteString("one"));
  EXPECT_EQ(Input[1], rt::ByteString("two"));
  EXPECT_EQ(Separator, rt::ByteString("+"));
}

// Every test that draws starts from a known state, so none depends on the
// tests that ran before it.
class ShuffleTest : public testing::Test {
protected:
  void SetUp() override { rt::SetRandomState(rt::kRandomStartState); }
};

TEST_F(ShuffleTest, BelowTwoElementsNothingMovesAndNothingIsDrawn) {
  std::array<std::uint32_t, 1> One = {7};
  const std::uint64_t Bytes = HeapBytesInUse();
  FisherYatesShuffle(nullptr, 0, 4);
  FisherYatesShuffle(One.data(), 1, 4);
  EXPECT_EQ(One[0], 7u);
  EXPECT_EQ(rt::GetRandomState(), rt::kRandomStartState);
  EXPECT_EQ(HeapBytesInUse(), Bytes);
}

// A shuffle is the walk down from the last element with one draw below
// Index + 1 per step: replaying those draws by hand gives the same
// permutation and leaves the generator in the same state.
TEST_F(ShuffleTest, MakesCountMinusOneDrawsWalkingDown) {
  for (const std::uint32_t ElementSize : {1u, 4u, 8u, 12u}) {
    for (const std::uint32_t Count : {2u, 3u, 10u, 257u}) {
      std::vector<unsigned char> Buffer(std::size_t{Count} * ElementSize);
      for (std::size_t B = 0; B < Buffer.size(); ++B) Buffer[B] = static_cast<unsigned char>(B * 7 + B / 256);
      std::vector<unsigned char> Expected = Buffer;

      const std::uint64_t Start = rt::GetRandomState();
      const std::uint64_t Bytes = HeapBytesInUse();
      FisherYatesShuffle(Buffer.data(), Count, ElementSize);
      EXPECT_EQ(HeapBytesInUse(), Bytes);
      const std::uint64_t After = rt::GetRandomState();

      rt::SetRandomState(Start);
      for (std::uint32_t Index = Count - 1; Index > 0; --Index) {
        const std::uint32_t Subindex = rt::RandomBelow(Index + 1);
        std::swap_ranges(Expected.begin() + std::ptrdiff_t{Subindex} * ElementSize,
                         Expected.begin() + std::ptrdiff_t{Subindex + 1} * ElementSize,
                         Expected.begin() + std::ptrdiff_t{Index} * ElementSize);
      }
      EXPECT_EQ(rt::GetRandomState(), After) << Count << " x " << ElementSize;
      EXPECT_EQ(Buffer, Expected) << Count << " x " << ElementSize;
    }
  }
}

TEST_F(ShuffleTest, KeepsEveryElementImageOnce) {
  std::vector<std::uint64_t> Values(1000);
  std::iota(Values.begin(), Values.end(), std::uint64_t{1} << 40);
  FisherYatesShuffle(Values.data(), 1000, 8);
  EXPECT_FALSE(std::is_sorted(Values.begin(), Values.end()));
  std::sort(Values.begin(), Values.end());
  for (std::size_t I = 0; I < Values.size(); ++I) ASSERT_EQ(Values[I], (std::uint64_t{1} << 40) + I);
}

// Over 600000 shuffles of three elements each of the six arrangements is
// expected 100000 times. The chi-square statistic (5 degrees of freedom) of
// a uniform shuffle exceeds 40 with probability below 1e-7, while a biased
// one (swapping with any element, not one up to Index) lands in the
// thousands. The start state is fixed, so the run is the same every time.
TEST_F(ShuffleTest, ArrangementsOfThreeAreEquallyLikely) {
  constexpr int kShuffles = 600000;
  std::array<int, 6> Counts{};
  for (int S = 0; S < kShuffles; ++S) {
    std::array<std::uint8_t, 3> Items = {0, 1, 2};
    FisherYatesShuffle(Items.data(), 3, 1);
    Counts[static_cast<std::size_t>(Items[0] * 2 + (Items[1] > Items[2] ? 1 : 0))]++;
  }
  const double Expected = kShuffles / 6.0;
  double ChiSquare = 0;
  for (int C : Counts) ChiSquare += (C - Expected) * (C - Expected) / Expected;
  EXPECT_LT(ChiSquare, 40.0);
}

// A bound of 3 * 2^30 is where a plain modulo reduction of a 32-bit draw
// would put half of all draws below 2^30 instead of a third.
TEST_F(ShuffleTest, DrawsBelowALargeBoundAreUnbiased) {
  constexpr std::uint32_t kBound = 3u << 30;
  constexpr int kDraws = 300000;
  int Low = 0;
  for (int D = 0; D < kDraws; ++D) {
    const std::uint32_t X = rt::RandomBelow(kBound);
    ASSERT_LT(X, kBound);
    if (X < (1u << 30)) ++Low;
  }
  // A third is 100000, with a standard deviation of about 258.
  EXPECT_NEAR(Low, kDraws / 3, 2000);
}

// A fresh process starts the generator from its fixed state: a shuffle
// right at the start equals one replayed from that state, in every run.
[[noreturn]] void ShuffleFromTheStartAndReplay() {
  std::array<std::uint32_t, 20> First{};
  std::iota(First.begin(), First.end(), 0u);
  std::array<std::uint32_t, 20> Replayed = First;
  FisherYatesShuffle(First.data(), 20, 4);
  rt::SetRandomState(rt::kRandomStartState);
  FisherYatesShuffle(Replayed.data(), 20, 4);
  std::exit(First == Replayed ? 0 : 1);
}

TEST(ShuffleDeathTest, EveryRunStartsFromTheSameState) {
  // A new process, not a fork of this one with its advanced generator.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ShuffleFromTheStartAndReplay(), testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace plasticarray::unittests

/*
 * Exercises the ordering operations of the plastic arrays: Sort and SortSubrange, each with the
 * element policy or a three-way compare function, plus Shuffle and Find. Sorted results are
 * checked against std::sort on generated inputs, and the Tracked element's event log fixes every
 * initialise, copy and finalise a sort performs. Further cases cover shared blocks, orders that
 * must not read outside their range, and an input built to split badly that must still sort on a
 * small stack. Failed preconditions throw rt::RuntimeError in process, and under RunAsProgram they
 * end the program with exit code 217 and a report naming plasticarray_order.h.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "plasticarray/arrays.h"
#include "plasticarray/deathtest.h"
#include "plasticarray/heap.h"
#include "plasticarray/random.h"
#include "plasticarray/runtimeerror.h"

namespace plasticarray::unittests {

namespace {

// Three-way order returning -1, 0 or 1, the form every compare-function sort here takes; calling
// it with swapped arguments gives a descending order.
std::int32_t Ascending(const std::int32_t& A, const std::int32_t& B) {
  if (A < B) return -1;
  if (A > B) return 1;
  return 0;
}

// Pushing each value builds a container whose block has no other holder, which SlotsOf and the
// block checks rely on.
IntArray FromVector(const Ints& Values) {
  IntArray A;
  for (std::int32_t V : Values) A.Push(V);
  return A;
}

// The slots of an unshared integer container, in place.
const std::int32_t* SlotsOf(const IntArray& A) {
  // The slot addresses are compared with the addresses the compare function receives, so they only
  // match while A owns its block and the sort reorders it in place.
  return reinterpret_cast<const std::int32_t*>(static_cast<const char*>(Access::Block(A)) + 16);
}

TEST(PlasticArraySortTest, FewerThanTwoElementsChangeNothing) {
  // Any call records a test failure, so a sort of zero or one element must return before comparing
  // anything.
  auto NoOrder = [](const Tracked&, const Tracked&) -> std::int32_t {
    ADD_FAILURE() << "compared";
    return 0;
  };
  // A default container has no block, and neither sort may create one.
  TrackedArray NoBlock;
  NoBlock.Sort();
  NoBlock.Sort(NoOrder);
  EXPECT_EQ(Access::Block(NoBlock), nullptr);

  // Emptied keeps its block but holds no element after Pop; One shares its block with OneShared.
  TrackedArray Emptied = TrackedOf({1});
  Emptied.Pop();
  TrackedArray One = TrackedOf({9});
  TrackedArray OneShared = One;
  // Clears the events of building the containers, so only the sorts' own events are compared
  // below.
  TakeEvents();
  for (TrackedArray* A : {&Emptied, &One}) {
    A->Sort();
    A->Sort(NoOrder);
  }
  EXPECT_EQ(TakeEvents(), Events{});
  // No un-sharing either.
  EXPECT_EQ(Access::Block(One), Access::Block(OneShared));
  EXPECT_EQ(ValuesOf(One), Ints{9});
}

enum class EShape { Random, Sorted, Reversed, AllEqual, FewDistinct, OrganPipe };

Ints Shaped(EShape Shape, std::int32_t N) {
  // Seeding with N gives each length its own reproducible sequence.
  std::mt19937 Generator(12345u + static_cast<unsigned>(N));
  Ints Values(static_cast<std::size_t>(N));
  for (std::int32_t I = 0; I < N; ++I) {
    std::int32_t& V = Values[static_cast<std::size_t>(I)];
    switch (Shape) {
      case EShape::Random: V = static_cast<std::int32_t>(Generator()); break;
      case EShape::Sorted: V = I; break;
      case EShape::Reversed: V = N - I; break;
      case EShape::AllEqual: V = 7; break;
      // Generator() % 5 lies in 0..4, so the values lie in -2..2 and repeat heavily.
      case EShape::FewDistinct: V = static_cast<std::int32_t>(Generator() % 5) - 2; break;
      // The values rise and then fall: for N = 5 they are 0, 1, 2, 2, 1.
      case EShape::OrganPipe: V = std::min(I, N - I); break;
    }
  }
  return Values;
}

TEST(PlasticArraySortTest, AgreesWithStdSortOnEveryShape) {
  const EShape Shapes[] = {EShape::Random,   EShape::Sorted,      EShape::Reversed,
                           EShape::AllEqual, EShape::FewDistinct, EShape::OrganPipe};
  for (const EShape Shape : Shapes) {
    for (const std::int32_t N : {2, 3, 10, 17, 1000, 100000}) {
      // The middle slot holds the maximum of an organ pipe: quadratic.
      if (Shape == EShape::OrganPipe && N > 1000) continue;
      const Ints Input = Shaped(Shape, N);
      Ints Up = Input;
      std::sort(Up.begin(), Up.end());
      Ints Down = Input;
      std::sort(Down.begin(), Down.end(), std::greater<>());

      // Three variants of each input: policy order, Ascending, and Ascending with swapped
      // arguments, which must match std::greater.
      IntArray ByPolicy = FromVector(Input);
      ByPolicy.Sort();
      EXPECT_EQ(ValuesOf(ByPolicy), Up) << static_cast<int>(Shape) << " " << N;
      IntArray ByFunction = FromVector(Input);
      ByFunction.Sort(Ascending);
      EXPECT_EQ(ValuesOf(ByFunction), Up) << static_cast<int>(Shape) << " " << N;
      IntArray Descending = FromVector(Input);
      Descending.Sort([](const std::int32_t& A, const std::int32_t& B) { return Ascending(B, A); });
      EXPECT_EQ(ValuesOf(Descending), Down) << static_cast<int>(Shape) << " " << N;
    }
  }
}

// Only the library's own policies over integers and pointers are total by
// construction; every other policy, and every compare function, keeps the
// bounded scans.
static_assert(detail::kIsTotalOrder<DefaultNumericUtils<std::int32_t>>);
static_assert(detail::kIsTotalOrder<DefaultNumericUtils<const char*>>);
static_assert(detail::kIsTotalOrder<DefaultUtils<std::uint64_t>>);
static_assert(!detail::kIsTotalOrder<DefaultUtils<rt::ByteString>>);
static_assert(!detail::kIsTotalOrder<DefaultUtils<double>>);
static_assert(!detail::kIsTotalOrder<TrackedUtils>);

// Unbounded scans must stop inside the range on their own: extreme values at
// the ends and in the middle slot, heavy duplication, pointers.
TEST(PlasticArraySortTest, TotalOrdersSortWithoutBoundsAtTheExtremes) {
  using TWideArray = PlasticArray<std::int64_t, DefaultNumericUtils<std::int64_t>>;
  constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  // In {5, 4, Max, 2, 1} the middle slot 2 holds Max; in {Max, 1, 2, 3, Min} and {Min, 9, 8, 7,
  // Max} the extremes sit at the ends.
  const std::vector<std::vector<std::int64_t>> Cases = {
      {Max, Min}, {Min, Max, Min}, {Max, Max, Min, Max}, {0, Max, 0, Min, 0}, {Min, Min, Min},
      {5, 4, Max, 2, 1}, {Max, 1, 2, 3, Min}, {Min, 9, 8, 7, Max}};
  for (const auto& Input : Cases) {
    TWideArray A;
    for (const std::int64_t V : Input) A.Push(V);
    A.Sort();
    std::vector<std::int64_t> Sorted = Input;
    std::sort(Sorted.begin(), Sorted.end());
    for (std::uint32_t I = 0; I < A.GetFilledLength(); ++I) EXPECT_EQ(A.GetItem(I), Sorted[I]) << I;
  }

  char Text[64] = {};
  std::vector<const char*> Pointers;
  std::mt19937 Rng(7);
  // 200 pointers into a 64-byte buffer, so at most 64 distinct values and many duplicates.
  for (int I = 0; I < 200; ++I) Pointers.push_back(Text + Rng() % 64);
  PlasticArray<const char*, DefaultNumericUtils<const char*>> P;
  for (const char* Pointer : Pointers) P.Push(Pointer);
  P.Sort();
  std::sort(Pointers.begin(), Pointers.end());
  for (std::uint32_t I = 0; I < P.GetFilledLength(); ++I) EXPECT_EQ(P.GetItem(I), Pointers[I]) << I;
}

TEST(PlasticArraySortTest, CompareFunctionCarriesItsCallersContext) {
  IntArray A = IntsOf({3, 18, 10, 25, 9, 12});
  // Distances from 10 are 7, 8, 0, 15, 1, 2, so the expected order is 10, 9, 12, 3, 18, 25.
  const std::int32_t Center = A.GetItem(2);  // 10, known only at run time
  A.Sort([Center](const std::int32_t& X, const std::int32_t& Y) {
    return Ascending(std::abs(X - Center), std::abs(Y - Center));
  });
  const Ints Values = ValuesOf(A);
  EXPECT_EQ(Values[0], 10);
  EXPECT_EQ(Values[1], 9);
  EXPECT_EQ(Values[2], 12);
  EXPECT_EQ((Ints(Values.begin() + 3, Values.end())), (Ints{3, 18, 25}));
}

TEST(PlasticArraySortTest, SubrangeIncludesBothEndsAndNothingElse) {
  IntArray ByPolicy = IntsOf({5, 3, 1, 4, 2});
  // Both indices are inclusive: slots 1..3 hold 3, 1, 4 and become 1, 3, 4, while 5 and 2 stay.
  ByPolicy.SortSubrange(1, 3);
  EXPECT_EQ(ValuesOf(ByPolicy), (Ints{5, 1, 3, 4, 2}));
  IntArray ByFunction = IntsOf({5, 3, 1, 4, 2});
  ByFunction.SortSubrange(1, 3, Ascending);
  EXPECT_EQ(ValuesOf(ByFunction), (Ints{5, 1, 3, 4, 2}));
}

TEST(PlasticArraySortTest, TwoEqualElementsAreExchanged) {
  // 11 and 12 compare equal by their tens.
  IntArray A = IntsOf({11, 12});
  A.Sort([](const std::int32_t& X, const std::int32_t& Y) { return Ascending(X / 10, Y / 10); });
  // A two-element range whose compare answers 0 is still swapped, so equal elements do not keep
  // their order.
  EXPECT_EQ(ValuesOf(A), (Ints{12, 11}));
}

TEST(PlasticArraySortTest, SortsStringsAndKeepsTheirTexts) {
  const std::vector<std::string> Texts = {"pear", "", "apple", "\xff", "app", "pear", "b"};
  StrArray A;
  for (const std::string& S : Texts) A.Push(rt::ByteString(S));
  // Before shares A's block, so after A is sorted it must still list the texts in input order.
  StrArray Before = A;
  A.Sort();
  std::vector<std::string> Expected = Texts;
  // The expected order follows rt::ByteString's operator<, with the empty text and both copies of
  // "pear" included.
  std::sort(Expected.begin(), Expected.end(), [](const std::string& X, const std::string& Y) {
    return rt::ByteString(X) < rt::ByteString(Y);
  });
  for (std::uint32_t I = 0; I < A.GetFilledLength(); ++I) {
    EXPECT_EQ(std::string(A.GetItem(I).View()), Expected[I]);
    EXPECT_EQ(std::string(Before.GetItem(I).View()), Texts[I]);
  }
}

TEST(PlasticArraySortTest, SharedBlockLeavesTheOtherOrderAlone) {
  IntArray A = IntsOf({3, 1, 2});
  IntArray B = A;
  // B shares A's block; sorting B must give it its own block first.
  B.Sort();
  EXPECT_EQ(ValuesOf(A), (Ints{3, 1, 2}));
  EXPECT_EQ(ValuesOf(B), (Ints{1, 2, 3}));
  IntArray C = A;
  // The compare-function subrange sort also un-shares: only C's first two slots swap.
  C.SortSubrange(0, 1, Ascending);
  EXPECT_EQ(ValuesOf(A), (Ints{3, 1, 2}));
  EXPECT_EQ(ValuesOf(C), (Ints{1, 3, 2}));
}

// Each call of the range sort initialises P then Q, copies into P once per
// pass, swaps by three copies (also an element with itself) and finalises
// P then Q; no slot is initialised or finalised, nothing is AddRef'd.
TEST(PlasticArraySortTest, PivotAndTemporaryLifecyclePerCall) {
  TrackedArray A = TrackedOf({1, 2, 3, 4, 5});
  A.Sort();
  // Pass over [0, 4]: P = 3, swapped with itself; then [3, 4] in a call of
  // its own (P = 4, swapped with itself); then [0, 1] in the first call.
  const Events Expected = {"Init",  "Init",  "Copy3", "Copy3", "Copy3", "Copy3", "Init",
                           "Init",  "Copy4", "Copy4", "Copy4", "Copy4", "Fin4",  "Fin4",
                           "Copy1", "Copy1", "Copy1", "Copy1", "Fin1",  "Fin1"};
  EXPECT_EQ(TakeEvents(), Expected);
  EXPECT_EQ(ValuesOf(A), (Ints{1, 2, 3, 4, 5}));

  // Two passes, one swap each, in one call; the sort by a compare function
  // runs the same operations.
  TrackedArray B = TrackedOf({3, 1, 2});
  B.Sort([](const Tracked& X, const Tracked& Y) { return Ascending(X.Value, Y.Value); });
  // The first copy of each pass is the pivot: for [0, 2] it comes from slot 1, which holds 1.
  const Events ExpectedB = {"Init",  "Init",  "Copy1", "Copy3", "Copy1", "Copy3", "Copy3",
                            "Copy3", "Copy2", "Copy3", "Fin3",  "Fin3"};
  EXPECT_EQ(TakeEvents(), ExpectedB);
  EXPECT_EQ(ValuesOf(B), (Ints{1, 2, 3}));
  TakeEvents();

  // A shared block is un-shared first.
  TrackedArray C = TrackedOf({2, 1});
  TrackedArray D = C;
  D.Sort();
  // The first four events copy both slots into D's private block, each slot initialised then
  // copied; C's block is not finalised because C still holds it.
  const Events ExpectedD = {"Init", "Copy2", "Init",  "Copy1", "Init", "Init",
                            "Copy2", "Copy2", "Copy1", "Copy2", "Fin2", "Fin2"};
  EXPECT_EQ(TakeEvents(), ExpectedD);
  EXPECT_EQ(ValuesOf(C), (Ints{2, 1}));
  EXPECT_EQ(ValuesOf(D), (Ints{1, 2}));
  TakeEvents();
}

// Records whether an order looked at anything outside slots [First, Last].
struct TSeen {
  static inline const std::int32_t* First = nullptr;
  static inline const std::int32_t* Last = nullptr;
  static inline int Outside = 0;
  static void See(const std::int32_t& X) {
    // Checks addresses rather than values, so a read of a neighbouring slot counts even when that
    // slot holds an equal value.
    if (&X < First || &X > Last) ++Outside;
  }
};

// An inconsistent policy: the pivot is on both sides of everything.
struct TEverywhereUtils {
  // LessThan and GreaterThan both answer true for every pair, so nothing in the data can stop a
  // scan; only the range bounds keep it inside.
  static bool Equals(std::int32_t, std::int32_t) { return false; }
  static bool LessThan(const std::int32_t&, const std::int32_t& X) {
    TSeen::See(X);
    return true;
  }
  static bool GreaterThan(const std::int32_t&, const std::int32_t& X) {
    TSeen::See(X);
    return true;
  }
  static std::int64_t Compare(std::int32_t, std::int32_t) { return 0; }
};

TEST(PlasticArraySortTest, InconsistentOrdersStayInsideTheRange) {
  using TEverywhereArray = PlasticArray<std::int32_t, TEverywhereUtils>;
  std::mt19937 Generator(7);
  // Three compare behaviours: always 1, always -1, and -1, 0 or 1 drawn from a fixed seed.
  const std::vector<std::function<std::int32_t()>> Answers = {
      [] { return 1; }, [] { return -1; }, [&Generator] { return static_cast<std::int32_t>(Generator() % 3) - 1; }};
  // 90, 91, 92 and 93 lie outside slots 2..7 and must be neither moved nor read.
  const Ints Input = {90, 91, 5, 4, 3, 2, 1, 0, 92, 93};
  for (const auto& Answer : Answers) {
    IntArray A = FromVector(Input);
    TSeen::First = SlotsOf(A) + 2;
    TSeen::Last = SlotsOf(A) + 7;
    TSeen::Outside = 0;
    A.SortSubrange(2, 7, [&Answer](const std::int32_t&, const std::int32_t& X) {
      TSeen::See(X);
      return Answer();
    });
    EXPECT_EQ(TSeen::Outside, 0);
    Ints Values = ValuesOf(A);
    EXPECT_EQ((Ints{Values[0], Values[1], Values[8], Values[9]}), (Ints{90, 91, 92, 93}));
    // With a meaningless order the inner six slots only need to hold a permutation of 0..5.
    std::sort(Values.begin() + 2, Values.begin() + 8);
    EXPECT_EQ(Values, (Ints{90, 91, 0, 1, 2, 3, 4, 5, 92, 93}));
  }

  TEverywhereArray B;
  for (std::int32_t V : Input) B.Push(V);
  // The same 16-byte offset as SlotsOf, for the array type ordered by TEverywhereUtils.
  const auto* Slots = reinterpret_cast<const std::int32_t*>(static_cast<const char*>(Access::Block(B)) + 16);
  TSeen::First = Slots;
  TSeen::Last = Slots + 9;
  TSeen::Outside = 0;
  B.Sort();
  EXPECT_EQ(TSeen::Outside, 0);
  EXPECT_EQ(B.GetFilledLength(), 10u);
}

// At every pass the maximum of [0, R] sits in the middle slot: the pass then
// splits off only the last slot. Built backwards from the sort's own swaps.
Ints MiddleMaximumKiller(std::int32_t N) {
  // Labels[i] is the original position of the value that the sort's swaps would leave in slot i.
  std::vector<std::int32_t> Labels(static_cast<std::size_t>(N));
  std::iota(Labels.begin(), Labels.end(), 0);
  Ints Values(static_cast<std::size_t>(N));
  // Walking R down from N - 1, slot R / 2 of [0, R] gets R, the maximum of that range, and is then
  // swapped to slot R as the pass would do; for N = 4 this yields {1, 3, 0, 2}.
  for (std::int32_t R = N - 1; R > 0; --R) {
    const auto M = static_cast<std::size_t>(R / 2);
    Values[static_cast<std::size_t>(Labels[M])] = R;
    std::swap(Labels[M], Labels[static_cast<std::size_t>(R)]);
  }
  Values[static_cast<std::size_t>(Labels[0])] = 0;
  return Values;
}

TEST(PlasticArraySortTest, TheKillerInputReallySplitsBadly) {
  constexpr std::int32_t N = 2000;
  IntArray A = FromVector(MiddleMaximumKiller(N));
  std::int64_t Comparisons = 0;
  A.Sort([&Comparisons](const std::int32_t& X, const std::int32_t& Y) {
    ++Comparisons;
    return Ascending(X, Y);
  });
  // If each pass splits off only one slot, comparisons grow quadratically; for N = 2000 the bound
  // N * N / 4 is 1000000.
  EXPECT_GT(Comparisons, std::int64_t{N} * N / 4);
  Ints Expected(N);
  std::iota(Expected.begin(), Expected.end(), 0);
  EXPECT_EQ(ValuesOf(A), Expected);
}

// Thread entry for pthread_create: sorts the IntArray passed in by policy order.
void* SortKillerOnThisStack(void* Array) {
  static_cast<IntArray*>(Array)->Sort();
  return nullptr;
}

// Sorted on a 256 KiB stack, 20000 elements that split badly at every pass
// would need one frame per element if the sort recursed into the larger part.
TEST(PlasticArraySortTest, BadlySplittingInputRunsInLittleStack) {
  constexpr std::int32_t N = 20000;
  IntArray A = FromVector(MiddleMaximumKiller(N));
  pthread_attr_t Attributes;
  ASSERT_EQ(pthread_attr_init(&Attributes), 0);
  // The sorting thread gets a 256 KiB stack; recursion one frame per element would overflow it and
  // crash the test process.
  ASSERT_EQ(pthread_attr_setstacksize(&Attributes, 256 * 1024), 0);
  pthread_t Thread;
  ASSERT_EQ(pthread_create(&Thread, &Attributes, SortKillerOnThisStack, &A), 0);
  // Joining before A is read ensures the sort has finished.
  ASSERT_EQ(pthread_join(Thread, nullptr), 0);
  pthread_attr_destroy(&Attributes);
  Ints Expected(N);
  std::iota(Expected.begin(), Expected.end(), 0);
  EXPECT_EQ(ValuesOf(A), Expected);
}

// The line of the first failed check, or 0.
template <class Body>
unsigned FailedLine(Body&& B) {
  // A body that throws nothing gives 0; exceptions of other types are not caught here and fail the
  // test.
  try {
    B();
  } catch (const rt::RuntimeError& E) {
    EXPECT_EQ(E.Kind(), rt::ErrorKind::Assertion);
    return E.Line();
  }
  return 0;
}

// The checks run in the order block, L >= 0, L < length, R >= 0,
// R < length, L < R: a case that breaks several fails at the first.
TEST(PlasticArraySortTest, SubrangeChecksRunInOrder) {
  struct TCase {
    bool HasBlock;
    std::int32_t L, R;
    int Check;
  };
  // Each case names the first check it breaks: {true, 5, 1, 2} breaks both L < length and L < R,
  // yet must fail at check 2.
  const TCase Cases[] = {{false, 0, 1, 0}, {false, -1, -1, 0}, {true, -1, -1, 1}, {true, -1, 9, 1},
                         {true, 3, -1, 2}, {true, 5, 1, 2},    {true, 0, -1, 3},  {true, 0, 3, 4},
                         {true, 2, 2, 5},  {true, 2, 1, 5}};
  // Line of each check, taken from the first case that fails it; every later case with the same
  // check must report the same line.
  std::vector<unsigned> LineOfCheck(6, 0);
  for (const TCase& C : Cases) {
    for (const bool ByPolicy : {true, false}) {
      IntArray A = C.HasBlock ? IntsOf({4, 3, 2}) : IntArray();
      const unsigned Line = FailedLine([&] {
        if (ByPolicy)
          A.SortSubrange(C.L, C.R);
        else
          A.SortSubrange(C.L, C.R, Ascending);
      });
      ASSERT_NE(Line, 0u) << C.L << " " << C.R;
      unsigned& Known = LineOfCheck[static_cast<std::size_t>(C.Check)];
      if (Known == 0) Known = Line;
      EXPECT_EQ(Line, Known) << C.L << " " << C.R;
      // A failed check leaves the values unchanged.
      if (C.HasBlock) {
        EXPECT_EQ(ValuesOf(A), (Ints{4, 3, 2}));
      }
    }
  }
  // The lines must rise strictly with the check index, so the checks sit in the header in the
  // listed order.
  for (std::size_t I = 1; I < LineOfCheck.size(); ++I) EXPECT_LT(LineOfCheck[I - 1], LineOfCheck[I]);
}

TEST(PlasticArraySortDeathTest, FailedPreconditionsEndTheProgram) {
  // Matches the report and the header's name but accepts any line number.
  const char* Report = "assertion failed \\(.*plasticarray_order\\.h:[0-9]+\\)";
  // (2, 2) breaks L < R, (0, 3) breaks R < length, and a container without a block breaks the
  // first check.
  EXPECT_EXIT(RunAsProgram([] { IntsOf({1, 2, 3}).SortSubrange(2, 2); }), testing::ExitedWithCode(217), Report);
  EXPECT_EXIT(RunAsProgram([] { IntsOf({1, 2, 3}).SortSubrange(0, 3, Ascending); }),
              testing::ExitedWithCode(217), Report);
  EXPECT_EXIT(RunAsProgram([] { IntArray().SortSubrange(0, 1); }), testing::ExitedWithCode(217), Report);
}

// The largest length a sort takes is 2147483646 (blocks of raw bytes, never
// touched).
TEST(PlasticArraySortDeathTest, SortRefusesALengthOf2147483647) {
  const char* Report = "assertion failed \\(.*plasticarray_order\\.h:[0-9]+\\)";
  // The policy sort and the compare-function sort must both refuse this length.
  EXPECT_EXIT(RunAsProgram([] {
                ByteArray A;
                Access::SetRawBlock(A, 2147483647u, 2147483647);
                A.Sort();
              }),
              testing::ExitedWithCode(217), Report);
  EXPECT_EXIT(RunAsProgram([] {
                ByteArray A;
                Access::SetRawBlock(A, 2147483647u, 2147483647);
                A.Sort([](const std::uint8_t&, const std::uint8_t&) { return 0; });
              }),
              testing::ExitedWithCode(217), Report);
}

TEST(PlasticArrayShuffleTest, KeepsTheValuesAndRunsNoLifecycleOperation) {
  // Fixes the random state so the shuffle is reproducible.
  rt::SetRandomState(rt::kRandomStartState);
  IntArray A;
  for (std::int32_t I = 0; I < 100; ++I) A.Push(I);
  // The block is kept to show the shuffle reorders in place without allocating.
  const void* Block = Access::Block(A);
  A.Shuffle();
  EXPECT_EQ(Access::Block(A), Block);
  Ints Values = ValuesOf(A);
  // 0 + 1 + ... + 99 = 4950; the sort below then confirms the values are a permutation.
  EXPECT_EQ(std::accumulate(Values.begin(), Values.end(), 0), 4950);
  EXPECT_FALSE(std::is_sorted(Values.begin(), Values.end()));
  A.Sort();
  Ints Expected(100);
  std::iota(Expected.begin(), Expected.end(), 0);
  EXPECT_EQ(ValuesOf(A), Expected);

  TrackedArray T = TrackedOf({1, 2, 3, 4, 5, 6});
  T.Shuffle();
  // Shuffling moves Tracked elements without any initialise, copy or finalise event.
  EXPECT_EQ(TakeEvents(), Events{});
  Values = ValuesOf(T);
  // Discards whatever events reading the values recorded.
  TakeEvents();
  std::sort(Values.begin(), Values.end());
  EXPECT_EQ(Values, (Ints{1, 2, 3, 4, 5, 6}));
}

TEST(PlasticArrayShuffleTest, FewElementsAndSharedBlocks) {
  rt::SetRandomState(rt::kRandomStartState);
  IntArray NoBlock;
  NoBlock.Shuffle();
  EXPECT_EQ(Access::Block(NoBlock), nullptr);
  IntArray One = IntsOf({42});
  One.Shuffle();
  EXPECT_EQ(ValuesOf(One), Ints{42});
  // With zero or one element no random number is drawn, so the state is unchanged.
  EXPECT_EQ(rt::GetRandomState(), rt::kRandomStartState);

  StrArray Strings;
  for (const char* S : {"a", "b", "c", "d", "e", "f", "g", "h"}) Strings.Push(S);
  StrArray Other = Strings;
  // Other shares the block, so the shuffle un-shares first and Other keeps a..h.
  Strings.Shuffle();
  for (std::uint32_t I = 0; I < 8; ++I) EXPECT_EQ(Other.GetItem(I), rt::ByteString(std::string(1, char('a' + I))));
  EXPECT_NE(Access::Block(Strings), Access::Block(Other));
}

TEST(PlasticArrayFindTest, Table) {
  const IntArray A = IntsOf({1, 3, 5, 7, 9, 11, 13});
  // An absent target yields a neighbour of its place, not a fixed side: 4 and 6 both give 2, the
  // slot of 5; 0 gives 0 and 14 gives 6.
  const std::pair<std::int32_t, std::uint32_t> Cases[] = {{1, 0}, {7, 3}, {13, 6}, {4, 2},
                                                          {6, 2}, {0, 0}, {14, 6}};
  for (const auto& [Target, Expected] : Cases) EXPECT_EQ(A.Find(Target), Expected) << Target;
  // No block, or a block with no element, gives 0.
  EXPECT_EQ(IntArray().Find(5), 0u);
  IntArray Emptied = IntsOf({1});
  Emptied.Pop();
  EXPECT_EQ(Emptied.Find(1), 0u);
  EXPECT_EQ(IntsOf({42}).Find(42), 0u);
}

TEST(PlasticArrayFindTest, RunsNoLifecycleOperation) {
  const TrackedArray A = TrackedOf({2, 4, 6, 8});
  const Tracked Target(6);
  // Find compares in place: neither Target nor any element is initialised, copied or finalised.
  EXPECT_EQ(A.Find(Target), 2u);
  EXPECT_EQ(TakeEvents(), Events{});
}

TEST(PlasticArrayFindDeathTest, MoreThan2147483647ElementsIsARangeFailure) {
  EXPECT_EXIT(RunAsProgram([] {
                ByteArray A;
                // A length of 2147483648 is one past the largest std::int32_t and is reported as a
                // range failure, not an assertion.
                Access::SetRawBlock(A, 2147483648u, 2147483648);
                (void)A.Find(1);
              }),
              testing::ExitedWithCode(217), "range check failed \\(.*plasticarray_order\\.h:[0-9]+\\)");
}

}  // namespace

}  // namespace plasticarray::unittests

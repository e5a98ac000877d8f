#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "plasticarray/arrayutils.h"
#include "plasticarray/functionref.h"
#include "plasticarray/genericutils.h"
#include "plasticarray/plasticarray.h"

namespace plasticarray::unittests {

namespace {

using TInts = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;
using TCompare = TInts::TCompareFunc;

// Positive when A sorts after B: descending, the reverse of the policy's
// order, so a sort that ignored the function could not pass.
std::int32_t After(const std::int32_t& A, const std::int32_t& B) { return (A < B) - (A > B); }
std::int32_t AfterNoexcept(const std::int32_t& A, const std::int32_t& B) noexcept { return (A < B) - (A > B); }

template <class F>
std::vector<std::int32_t> SortedBy(F&& Compare) {
  TInts A;
  for (std::int32_t V : {8, 7, 2, 5, 9, 3, 1}) A.Push(V);
  A.Sort(std::forward<F>(Compare));
  std::vector<std::int32_t> Values;
  for (std::uint32_t I = 0; I < A.GetFilledLength(); ++I) Values.push_back(A.GetItem(I));
  return Values;
}

// The rule itself, over the kinds the build tests do not build.
static_assert(detail::kIsSignResult<std::int32_t, signed char>);
static_assert(detail::kIsSignResult<std::int32_t, const short&>);
static_assert(detail::kIsSignResult<std::int64_t, long long>);
static_assert(!detail::kIsSignResult<std::int32_t, long long>);
static_assert(!detail::kIsSignResult<std::int64_t, bool>);
static_assert(!detail::kIsSignResult<std::int64_t, std::uint32_t>);
enum class TSign : std::int32_t { Before = -1, Same, After };
static_assert(!detail::kIsSignResult<std::int32_t, TSign>);

// Exactly typed functions, noexcept ones included, take the plain function
// constructor; a callable that cannot be called with the arguments matches
// no constructor, so that overloads on other callables still resolve.
static_assert(std::is_constructible_v<TCompare, decltype(After)&>);
static_assert(std::is_constructible_v<TCompare, decltype(&After)>);
static_assert(std::is_constructible_v<TCompare, decltype(&AfterNoexcept)>);
static_assert(!std::is_constructible_v<TCompare, std::int32_t (*)(std::int32_t)>);
static_assert(!std::is_constructible_v<TSearchEvaluationFunc, std::int64_t (*)(const char*)>);

TEST(FunctionRefTest, AcceptedCompareFunctionsSort) {
  const std::vector<std::int32_t> Descending = {9, 8, 7, 5, 3, 2, 1};
  // The captured sign is read through the context at every call.
  std::int32_t Sign = -1;
  int Calls = 0;
  const auto Capturing = [Sign, &Calls](const std::int32_t& A, const std::int32_t& B) {
    ++Calls;
    return Sign * ((A > B) - (A < B));
  };
  struct TCase {
    const char* Kind;
    std::vector<std::int32_t> Sorted;
  };
  // Magnitudes beyond one: only the sign may count.
  const TCase Cases[] = {
      {"function", SortedBy(After)},
      {"function pointer", SortedBy(&After)},
      {"noexcept function", SortedBy(AfterNoexcept)},
      {"lambda returning int", SortedBy([](const std::int32_t& A, const std::int32_t& B) { return B - A; })},
      {"lambda returning std::int32_t",
       SortedBy([](const std::int32_t& A, const std::int32_t& B) -> std::int32_t { return 1000 * (B - A); })},
      {"lambda returning short",
       SortedBy([](const std::int32_t& A, const std::int32_t& B) { return static_cast<short>(B - A); })},
      {"capturing lambda", SortedBy(Capturing)},
      {"compare function", SortedBy(TCompare(After))},
  };
  for (const TCase& C : Cases) EXPECT_EQ(C.Sorted, Descending) << C.Kind;
  EXPECT_GT(Calls, 0);
}

TEST(FunctionRefTest, AcceptedSearchFunctionsFindTheItem) {
  const std::int32_t Items[] = {1, 3, 5, 7, 9, 11, 13};
  const std::int32_t Target = 11;
  const auto ReturnsInt = [&](std::int32_t I) { return Items[I] - Target; };
  // Differences scaled past 32 bits: a search that narrowed the result would
  // see zero for every item.
  const auto ReturnsInt64 = [&](std::int32_t I) { return std::int64_t{Items[I] - Target} << 32; };
  struct TCase {
    const char* Kind;
    std::int32_t Found;
  };
  const TCase Cases[] = {
      {"lambda returning int", BinarySearch(0, 7, ReturnsInt)},
      {"lambda returning std::int64_t", BinarySearch(0, 7, ReturnsInt64)},
      {"search function from int", BinarySearch(0, 7, TSearchEvaluationFunc(ReturnsInt))},
      {"search function from std::int64_t", BinarySearch(0, 7, TSearchEvaluationFunc(ReturnsInt64))},
  };
  for (const TCase& C : Cases) EXPECT_EQ(C.Found, 5) << C.Kind;
}

}  // namespace

}  // namespace plasticarray::unittests

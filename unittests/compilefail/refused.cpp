// Built once per kind of callable, chosen by defining PA_REFUSED_KIND_<kind>.
// Every kind but "accepted" must stop the build at the library's static_assert
// and nowhere else.

#include <compare>
#include <cstdint>

#include "plasticarray/arrayutils.h"
#include "plasticarray/genericutils.h"
#include "plasticarray/plasticarray.h"

namespace plasticarray::compilefail {

using TInts = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;

// Gives a three-way result without subtracting, so extremes keep their sign: Ascending(INT32_MIN,
// 1) is -1.
[[maybe_unused]] std::int32_t Ascending(const std::int32_t& A, const std::int32_t& B) { return (A > B) - (A < B); }
// Returns bool, for the function_bool kind.
[[maybe_unused]] bool Less(const std::int32_t& A, const std::int32_t& B) { return A < B; }
// Gives the same result as Ascending, narrowed to short.
[[maybe_unused]] short Narrow(const std::int32_t& A, const std::int32_t& B) {
  return static_cast<short>((A > B) - (A < B));
}

// Exactly one PA_REFUSED_KIND_ branch compiles; the accepted one lists callables that must build.
void Use(TInts& A) {
#if defined(PA_REFUSED_KIND_accepted)
  A.Sort(Ascending);
  A.Sort([](const std::int32_t& X, const std::int32_t& Y) { return (X > Y) - (X < Y); });
  // Both an int64 and an int32 search result build.
  BinarySearch(0, 1, [](std::int32_t I) { return std::int64_t{I}; });
  const TSearchEvaluationFunc Search = [](std::int32_t I) { return I; };
  BinarySearch(0, 1, Search);
#elif defined(PA_REFUSED_KIND_compare_bool)
  // The habit of a "less" predicate.
  A.Sort([](const std::int32_t& X, const std::int32_t& Y) { return X < Y; });
#elif defined(PA_REFUSED_KIND_compare_unsigned)
  // The cast drops the sign: X = 1, Y = 2 gives 4294967295 with a 32-bit unsigned.
  A.Sort([](const std::int32_t& X, const std::int32_t& Y) { return static_cast<unsigned>(X - Y); });
#elif defined(PA_REFUSED_KIND_compare_int64)
  // A policy's Compare: in 32 bits the difference of extremes flips its sign.
  A.Sort([](const std::int32_t& X, const std::int32_t& Y) { return DefaultNumericUtils<std::int32_t>::Compare(X, Y); });
#elif defined(PA_REFUSED_KIND_compare_double)
  // A double difference is refused, though it is exact here.
  A.Sort([](const std::int32_t& X, const std::int32_t& Y) { return static_cast<double>(X) - Y; });
#elif defined(PA_REFUSED_KIND_compare_ordering)
  // The three-way operator yields std::strong_ordering, not a number.
  A.Sort([](const std::int32_t& X, const std::int32_t& Y) { return X <=> Y; });
#elif defined(PA_REFUSED_KIND_function_bool)
  A.Sort(Less);
#elif defined(PA_REFUSED_KIND_function_other_type)
  A.Sort(Narrow);
#elif defined(PA_REFUSED_KIND_search_bool)
  // A bool has two values, so it cannot tell below, match and above apart.
  BinarySearch(0, static_cast<std::int32_t>(A.GetFilledLength()), [](std::int32_t I) { return I < 5; });
#elif defined(PA_REFUSED_KIND_search_uint64)
  // A uint64 result can never be negative, so no probe reads as below the target.
  BinarySearch(0, static_cast<std::int32_t>(A.GetFilledLength()),
               [](std::int32_t I) { return static_cast<std::uint64_t>(I); });
#elif defined(PA_REFUSED_KIND_search_ref_unsigned)
  // Wrapped in TSearchEvaluationFunc first, an unsigned result must still stop the build.
  const TSearchEvaluationFunc Search = [](std::int32_t I) { return static_cast<unsigned>(I); };
  BinarySearch(0, static_cast<std::int32_t>(A.GetFilledLength()), Search);
#else
#error "define PA_REFUSED_KIND_<kind>"
#endif
}

}  // namespace plasticarray::compilefail

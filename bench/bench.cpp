// PlasticArray beside the standard containers on the same data, in one run.
// Each case registers a pair, ours and the reference, and the reporter ends
// the run with a table of ratios (our median time / the reference's).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#ifdef PA_BENCH_QT
#include <QList>
#endif

#include "plasticarray/arrayutils.h"
#include "plasticarray/bytestring.h"
#include "plasticarray/genericutils.h"
#include "plasticarray/plasticarray.h"

// The optimisation level the cases were compiled with, set by the build.
#ifndef PA_BENCH_LEVEL
#define PA_BENCH_LEVEL "?"
#endif

namespace plasticarray::bench {
namespace {

using IntArray = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;
using Ints = std::vector<std::int32_t>;
#ifdef PA_BENCH_QT
using QInts = QList<std::int32_t>;
#endif

using TSizes = std::span<const std::int64_t>;
// Each case runs at these three element counts unless it passes its own list. Register and the
// ratio table both walk the same span, so every registered size also gets a table row.
constexpr std::int64_t kSizes[] = {1000, 100000, 10000000};
// A byte string per element is a heap block each: 1e7 of them would only
// measure page faults.
constexpr std::int64_t kJoinSizes[] = {1000, 100000};

// The size arrives as the benchmark argument set by Arg in Register. Narrowing it to 32 bits holds
// for every listed size, the largest being 10^7.
std::uint32_t SizeOf(const benchmark::State& State) { return static_cast<std::uint32_t>(State.range(0)); }

// The generator is seeded, so the same N and Seed always give the same values. Both sides of a
// pair use the same seed and so see identical data: 1 for sums, 2 for sharing, 3 for un-sharing, 4
// for sorting, 5 for Distill, 7 for digits.
Ints RandomInts(std::uint32_t N, std::uint32_t Seed) {
  std::mt19937 Rng(Seed);
  Ints Values(N);
  // The 32-bit engine output is converted to signed, so values cover the whole int32 range,
  // negatives included.
  for (std::int32_t& V : Values) V = static_cast<std::int32_t>(Rng());
  return Values;
}

// Every caller builds its array before the timed loop, so these one-by-one pushes never count
// toward a measurement.
IntArray ArrayOf(const Ints& Values) {
  IntArray A;
  for (std::int32_t V : Values) A.Push(V);
  return A;
}

#ifdef PA_BENCH_QT
QInts QListOf(const Ints& Values) { return QInts(Values.begin(), Values.end()); }
#endif

// A private copy of Source, made without timing (the un-sharing write
// rewrites element 0 with its own value).
void PrivateCopy(const IntArray& Source, IntArray& Target) {
  Target = Source;
  // Without this write, Target would keep sharing Source's block, and the sort or removal that
  // follows would pay for the copy inside its timed part. Source needs at least one element; every
  // size here is at least 1000.
  Target.SetItem(0, Source.GetItem(0));
}

// Cases with an untimed set-up in every round time themselves: pausing the
// benchmark's own timer costs microseconds on this kind of machine.
using TClock = std::chrono::steady_clock;

// The time counts only for benchmarks registered with UseManualTime, which Register sets for
// Manual and ManualFixed.
void SetElapsed(benchmark::State& State, TClock::time_point Start) {
  State.SetIterationTime(std::chrono::duration<double>(TClock::now() - Start).count());
}

// --- Push ---------------------------------------------------------------

void PushEmptyOurs(benchmark::State& State) {
  const std::uint32_t N = SizeOf(State);
  // A fresh array in each round, so each round includes growth from empty and the release of the
  // block when A leaves scope.
  for (auto _ : State) {
    IntArray A;
    for (std::uint32_t I = 0; I < N; ++I) A.Push(static_cast<std::int32_t>(I));
    // DoNotOptimize on the result plus ClobberMemory keep the pushes from being dropped as dead
    // stores.
    benchmark::DoNotOptimize(A);
    benchmark::ClobberMemory();
  }
}

void PushEmptyVector(benchmark::State& State) {
  const std::uint32_t N = SizeOf(State);
  for (auto _ : State) {
    Ints V;
    for (std::uint32_t I = 0; I < N; ++I) V.push_back(static_cast<std::int32_t>(I));
    benchmark::DoNotOptimize(V.data());
    benchmark::ClobberMemory();
  }
}

void PushPreparedOurs(benchmark::State& State) {
  const std::uint32_t N = SizeOf(State);
  for (auto _ : State) {
    IntArray A;
    // Prepare(N) is this side's counterpart of reserve(N) in PushReservedVector.
    A.Prepare(N);
    for (std::uint32_t I = 0; I < N; ++I) A.Push(static_cast<std::int32_t>(I));
    benchmark::DoNotOptimize(A);
    benchmark::ClobberMemory();
  }
}

void PushReservedVector(benchmark::State& State) {
  const std::uint32_t N = SizeOf(State);
  for (auto _ : State) {
    Ints V;
    V.reserve(N);
    for (std::uint32_t I = 0; I < N; ++I) V.push_back(static_cast<std::int32_t>(I));
    benchmark::DoNotOptimize(V.data());
    benchmark::ClobberMemory();
  }
}

#ifdef PA_BENCH_QT
void PushEmptyQList(benchmark::State& State) {
  const std::uint32_t N = SizeOf(State);
  for (auto _ : State) {
    QInts L;
    for (std::uint32_t I = 0; I < N; ++I) L.append(static_cast<std::int32_t>(I));
    benchmark::DoNotOptimize(L.constData());
    benchmark::ClobberMemory();
  }
}

void PushReservedQList(benchmark::State& State) {
  const std::uint32_t N = SizeOf(State);
  for (auto _ : State) {
    QInts L;
    L.reserve(N);
    for (std::uint32_t I = 0; I < N; ++I) L.append(static_cast<std::int32_t>(I));
    benchmark::DoNotOptimize(L.constData());
    benchmark::ClobberMemory();
  }
}
#endif

// --- Sums ---------------------------------------------------------------

void SumGetItemOurs(benchmark::State& State) {
  const IntArray A = ArrayOf(RandomInts(SizeOf(State), 1));
  for (auto _ : State) {
    std::int64_t Sum = 0;
    // The length is read again on every step, as the vector side reads size(). The 64-bit sum
    // cannot overflow: 10^7 values of at most 2^31 in magnitude stay near 2.1e16.
    for (std::uint32_t I = 0; I < A.GetFilledLength(); ++I) Sum += A.GetItem(I);
    benchmark::DoNotOptimize(Sum);
  }
}

void SumIndexVector(benchmark::State& State) {
  const Ints V = RandomInts(SizeOf(State), 1);
  for (auto _ : State) {
    std::int64_t Sum = 0;
    for (std::size_t I = 0; I < V.size(); ++I) Sum += V[I];
    benchmark::DoNotOptimize(Sum);
  }
}

void SumRangeForVector(benchmark::State& State) {
  const Ints V = RandomInts(SizeOf(State), 1);
  for (auto _ : State) {
    std::int64_t Sum = 0;
    for (std::int32_t X : V) Sum += X;
    benchmark::DoNotOptimize(Sum);
  }
}

void SumWalkOurs(benchmark::State& State) {
  const IntArray A = ArrayOf(RandomInts(SizeOf(State), 1));
  for (auto _ : State) {
    std::int64_t Sum = 0;
    // MoveNext is called before every Current read, the first included, and the loop ends when it
    // returns false.
    for (IntArray::TEnumerator E = A.GetEnumerator(); E.MoveNext();) Sum += E.Current();
    benchmark::DoNotOptimize(Sum);
  }
}

void SumRangeForOurs(benchmark::State& State) {
  const IntArray A = ArrayOf(RandomInts(SizeOf(State), 1));
  for (auto _ : State) {
    std::int64_t Sum = 0;
    // This range-for goes through the array's own begin and end.
    for (std::int32_t X : A) Sum += X;
    benchmark::DoNotOptimize(Sum);
  }
}

#ifdef PA_BENCH_QT
// Through a const list: its non-const access would check for sharing.
void SumIndexQList(benchmark::State& State) {
  const QInts L = QListOf(RandomInts(SizeOf(State), 1));
  for (auto _ : State) {
    std::int64_t Sum = 0;
    for (qsizetype I = 0; I < L.size(); ++I) Sum += L[I];
    benchmark::DoNotOptimize(Sum);
  }
}

void SumRangeForQList(benchmark::State& State) {
  const QInts L = QListOf(RandomInts(SizeOf(State), 1));
  for (auto _ : State) {
    std::int64_t Sum = 0;
    for (std::int32_t X : L) Sum += X;
    benchmark::DoNotOptimize(Sum);
  }
}
#endif

// --- Sharing, un-sharing, hand-over --------------------------------------

void ShareOurs(benchmark::State& State) {
  const IntArray A = ArrayOf(RandomInts(SizeOf(State), 2));
  for (auto _ : State) {
    IntArray B;
    // Assignment into an existing empty array, matched by operator= into an empty vector in
    // CopyVector.
    B = A;
    benchmark::DoNotOptimize(B);
    benchmark::ClobberMemory();
  }
}

void CopyVector(benchmark::State& State) {
  const Ints V = RandomInts(SizeOf(State), 2);
  for (auto _ : State) {
    Ints W;
    W = V;
    benchmark::DoNotOptimize(W.data());
    benchmark::ClobberMemory();
  }
}

// Every round allocates a block, copies the elements into it and frees it,
// on each side: the write un-shares a fresh share of A.
void UnshareOurs(benchmark::State& State) {
  const IntArray A = ArrayOf(RandomInts(SizeOf(State), 3));
  for (auto _ : State) {
    IntArray B = A;
    // Writing element 0 is what makes B pay for its own block. The copy at the line above only
    // shares A's block.
    B.SetItem(0, 1);
    benchmark::DoNotOptimize(B);
    benchmark::ClobberMemory();
  }
}

void CopyConstructVector(benchmark::State& State) {
  const Ints V = RandomInts(SizeOf(State), 3);
  for (auto _ : State) {
    // Copy construction allocates and copies all N elements, the work our side's write triggers.
    // The write to W[0] mirrors ours.
    Ints W(V);
    W[0] = 1;
    benchmark::DoNotOptimize(W.data());
    benchmark::ClobberMemory();
  }
}

#ifdef PA_BENCH_QT
// The non-const subscript detaches the shared copy.
void UnshareQList(benchmark::State& State) {
  const QInts L = QListOf(RandomInts(SizeOf(State), 3));
  for (auto _ : State) {
    QInts W = L;
    W[0] = 1;
    benchmark::DoNotOptimize(W.constData());
    benchmark::ClobberMemory();
  }
}
#endif

// The same bytes into a fresh buffer, as un-sharing must: allocate, copy, and
// free the buffer of the round before.
void MallocMemcpy(benchmark::State& State) {
  const Ints V = RandomInts(SizeOf(State), 3);
  const std::size_t Bytes = V.size() * sizeof(std::int32_t);
  void* Buffer = nullptr;
  for (auto _ : State) {
    // Freeing the last round's buffer before allocating keeps one buffer alive at a time, as B's
    // block is released each round on our side. On the first round Buffer is null and free does
    // nothing.
    std::free(Buffer);
    Buffer = std::malloc(Bytes);
    std::memcpy(Buffer, V.data(), Bytes);
    benchmark::DoNotOptimize(Buffer);
    benchmark::ClobberMemory();
  }
  // The last round's buffer, which no later round freed.
  std::free(Buffer);
}

// An exactly full block is handed over as it is.
void DistillOurs(benchmark::State& State) {
  const Ints Values = RandomInts(SizeOf(State), 5);
  for (auto _ : State) {
    IntArray A;
    // Prepare(N) followed by exactly N pushes leaves the block exactly full. Filling stays outside
    // the timed part.
    A.Prepare(SizeOf(State));
    for (std::int32_t V : Values) A.Push(V);
    const TClock::time_point Start = TClock::now();
    // Only Distill lies between Start and SetElapsed.
    IntArray::TArray Out = A.Distill();
    benchmark::DoNotOptimize(Out.Data());
    SetElapsed(State, Start);
  }
}

void CopyOutVector(benchmark::State& State) {
  const Ints Values = RandomInts(SizeOf(State), 5);
  for (auto _ : State) {
    Ints Out;
    const TClock::time_point Start = TClock::now();
    // Assigning into an empty vector is the reference cost of producing an independent array from
    // the same data.
    Out.assign(Values.begin(), Values.end());
    benchmark::DoNotOptimize(Out.data());
    SetElapsed(State, Start);
  }
}

// --- Sorting ------------------------------------------------------------

enum class TOrder { Random, Sorted, Reversed, Equal };

Ints SortInput(std::uint32_t N, TOrder Order) {
  // One seed for all four orders. Equal overwrites every value with 42, so the seed has no effect
  // there.
  Ints Values = RandomInts(N, 4);
  switch (Order) {
    case TOrder::Random: break;
    case TOrder::Sorted: std::sort(Values.begin(), Values.end()); break;
    case TOrder::Reversed: std::sort(Values.begin(), Values.end(), std::greater<>()); break;
    case TOrder::Equal: std::fill(Values.begin(), Values.end(), 42); break;
  }
  return Values;
}

// Three-way comparison without subtraction, which could overflow near the int32 limits (2^31 - 1
// minus -1). Each operand of the difference is 0 or 1, so the result is -1, 0 or 1.
std::int32_t CompareInts(const std::int32_t& A, const std::int32_t& B) { return (A > B) - (A < B); }

int QsortCompare(const void* A, const void* B) {
  const std::int32_t X = *static_cast<const std::int32_t*>(A);
  const std::int32_t Y = *static_cast<const std::int32_t*>(B);
  return (X > Y) - (X < Y);
}

template <TOrder Order, bool WithCompareFunc>
void SortOurs(benchmark::State& State) {
  // A lives outside the loop, so its previous block is dropped by PrivateCopy's assignment before
  // Start, not by a destructor inside the timed part.
  const IntArray Source = ArrayOf(SortInput(SizeOf(State), Order));
  IntArray A;
  for (auto _ : State) {
    PrivateCopy(Source, A);
    const TClock::time_point Start = TClock::now();
    // The choice is made at compile time: the comparison-function overload pairs with qsort, the
    // plain one with std::sort.
    if constexpr (WithCompareFunc)
      A.Sort(CompareInts);
    else
      A.Sort();
    // Placed before the clock is read, so the sort's writes count as done within the measured
    // span.
    benchmark::ClobberMemory();
    SetElapsed(State, Start);
  }
}

template <TOrder Order>
void StdSort(benchmark::State& State) {
  const Ints Source = SortInput(SizeOf(State), Order);
  Ints V;
  for (auto _ : State) {
    // From the second round on, this assignment can reuse V's capacity. The copy is untimed either
    // way.
    V = Source;
    const TClock::time_point Start = TClock::now();
    std::sort(V.begin(), V.end(), [](std::int32_t A, std::int32_t B) { return A < B; });
    benchmark::ClobberMemory();
    SetElapsed(State, Start);
  }
}

template <TOrder Order>
void Qsort(benchmark::State& State) {
  const Ints Source = SortInput(SizeOf(State), Order);
  Ints V;
  for (auto _ : State) {
    V = Source;
    const TClock::time_point Start = TClock::now();
    // qsort reaches QsortCompare through a function pointer on every comparison.
    std::qsort(V.data(), V.size(), sizeof(std::int32_t), QsortCompare);
    benchmark::ClobberMemory();
    SetElapsed(State, Start);
  }
}

#ifdef PA_BENCH_QT
template <TOrder Order>
void StdSortQList(benchmark::State& State) {
  const QInts Source = QListOf(SortInput(SizeOf(State), Order));
  QInts L;
  for (auto _ : State) {
    L = Source;
    // The assignment only shares Source's data. detach makes the copy now, before Start, so the
    // sort does not pay for it.
    L.detach();
    const TClock::time_point Start = TClock::now();
    std::sort(L.begin(), L.end(), [](std::int32_t A, std::int32_t B) { return A < B; });
    benchmark::ClobberMemory();
    SetElapsed(State, Start);
  }
}
#endif

// --- Removing every match -------------------------------------------------

// Digits 0-9 at random; every round removes the 3s (about a tenth) from a
// private copy made without timing.
constexpr std::int32_t kRemoved = 3;

Ints Digits(std::uint32_t N) {
  Ints Values = RandomInts(N, 7);
  // The modulo works on the unsigned value, so negatives still land in 0..9. For example, -7
  // becomes 4294967289, which gives 9; a signed % would give -7.
  for (std::int32_t& V : Values) V = static_cast<std::int32_t>(static_cast<std::uint32_t>(V) % 10);
  return Values;
}

void RemoveAllOurs(benchmark::State& State) {
  const IntArray Source = ArrayOf(Digits(SizeOf(State)));
  IntArray A;
  for (auto _ : State) {
    PrivateCopy(Source, A);
    const TClock::time_point Start = TClock::now();
    // Removes every element equal to 3, about a tenth of N.
    A.RemoveAll(kRemoved);
    benchmark::ClobberMemory();
    SetElapsed(State, Start);
  }
}

void EraseVector(benchmark::State& State) {
  const Ints Source = Digits(SizeOf(State));
  Ints V;
  for (auto _ : State) {
    V = Source;
    const TClock::time_point Start = TClock::now();
    // The C++20 free function that removes all elements equal to the value from a vector.
    std::erase(V, kRemoved);
    benchmark::ClobberMemory();
    SetElapsed(State, Start);
  }
}

#ifdef PA_BENCH_QT
void RemoveAllQList(benchmark::State& State) {
  const QInts Source = QListOf(Digits(SizeOf(State)));
  QInts L;
  for (auto _ : State) {
    L = Source;
    // As in StdSortQList, the copy happens here and not inside the timed removal.
    L.detach();
    const TClock::time_point Start = TClock::now();
    L.removeAll(kRemoved);
    benchmark::ClobberMemory();
    SetElapsed(State, Start);
  }
}
#endif

// --- Joining byte strings -------------------------------------------------

// Decimal numbers of one to ten digits, joined with ", ".
std::vector<std::string> Words(std::uint32_t N) {
  std::mt19937 Rng(8);
  std::vector<std::string> Result(N);
  // The shift of 0 to 31 bits spreads lengths from ten digits down to one. For example, 4000000000
  // >> 20 is 3814.
  for (std::string& W : Result) W = std::to_string(Rng() >> (Rng() % 32));
  return Result;
}

void JoinOurs(benchmark::State& State) {
  std::vector<rt::ByteString> Items;
  // Each std::string becomes a ByteString before any timing.
  for (const std::string& W : Words(SizeOf(State))) Items.emplace_back(W);
  const rt::ByteString Separator(", ");
  for (auto _ : State) {
    // Unqualified, this finds plasticarray::Join from the enclosing namespace. The vector converts
    // to its span parameter.
    rt::ByteString Joined = Join(Items, Separator);
    benchmark::DoNotOptimize(Joined.Data());
    benchmark::ClobberMemory();
  }
}

// The same bytes into a string sized first.
void JoinString(benchmark::State& State) {
  const std::vector<std::string> Items = Words(SizeOf(State));
  const std::string Separator(", ");
  for (auto _ : State) {
    std::size_t Total = 0;
    for (const std::string& Item : Items) Total += Item.size();
    // Needs at least one item: with none, size() - 1 would wrap. Every join size is at least 1000.
    Total += (Items.size() - 1) * Separator.size();
    std::string Joined;
    // Reserving the exact total first matches Join, which sums the lengths before writing.
    Joined.reserve(Total);
    bool First = true;
    for (const std::string& Item : Items) {
      if (!First) Joined += Separator;
      First = false;
      Joined += Item;
    }
    benchmark::DoNotOptimize(Joined.data());
    benchmark::ClobberMemory();
  }
}

// --- Binary search --------------------------------------------------------

// Present values in a random order of probes.
constexpr std::uint32_t kProbes = 4096;

Ints EvenInts(std::uint32_t N) {
  Ints Values(N);
  // Values 0, 2, ..., 2(N - 1): sorted and distinct, so every even value below 2N is present.
  for (std::uint32_t I = 0; I < N; ++I) Values[I] = static_cast<std::int32_t>(2 * I);
  return Values;
}

Ints Probes(std::uint32_t N) {
  std::mt19937 Rng(6);
  Ints Values(kProbes);
  // Always a stored value. For example, with N = 1000, a draw of 317 gives 634, found at index
  // 317.
  for (std::int32_t& V : Values) V = static_cast<std::int32_t>(2 * (Rng() % N));
  return Values;
}

void FindOurs(benchmark::State& State) {
  const IntArray A = ArrayOf(EvenInts(SizeOf(State)));
  const Ints Targets = Probes(SizeOf(State));
  // Next cycles through the probes. If it ever wrapped at 2^32, the cycle would stay unbroken,
  // since 2^32 is a multiple of 4096.
  std::uint32_t Next = 0;
  for (auto _ : State) {
    // Only the result of Find is kept alive. The pair compares it with std::lower_bound on the
    // same sorted values.
    benchmark::DoNotOptimize(A.Find(Targets[Next++ % kProbes]));
  }
}

void LowerBound(benchmark::State& State) {
  const Ints V = EvenInts(SizeOf(State));
  const Ints Targets = Probes(SizeOf(State));
  std::uint32_t Next = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(std::lower_bound(V.begin(), V.end(), Targets[Next++ % kProbes]));
  }
}

// --- Registration and the ratio table -------------------------------------

// The largest acceptable ratio at -O3 (and any other level) and at -O2; 0
// when there is none. OnlyAt, when not 0, is the one size it applies to.
struct TTarget {
  double Ratio = 0;
  double RatioAtO2 = 0;
  // In RegisterAll, {1.5, 1.8, 100000} means at most 1.5 normally and 1.8 at -O2, checked only at
  // n = 100000.
  std::int64_t OnlyAt = 0;
};

struct TPair {
  // Case labels the table row. Ours and Reference are registered benchmark names, used to look up
  // their medians.
  const char* Case;
  const char* Ours;
  const char* Reference;
  TTarget Target;
  // A view of kSizes or kJoinSizes, both static arrays, so it stays valid until Finalize reads it.
  TSizes Sizes;
};

// When the level is "?" or anything other than "-O2", Ratio applies.
const bool kAtO2 = std::string(PA_BENCH_LEVEL) == "-O2";

std::vector<TPair>& Pairs() {
  // Filled by RegisterAll before any benchmark runs and read by Finalize; the row order is the
  // order of the Compare calls.
  static std::vector<TPair> All;
  return All;
}

// Auto uses the library's timer and iteration count. Manual uses the times passed to SetElapsed.
// ManualFixed also fixes the iteration count.
enum class TTiming { Auto, Manual, ManualFixed };

// Each benchmark is registered once, however many pairs name it. A case
// whose untimed set-up outweighs its timed part also gets a fixed number of
// iterations, about 10^8 / n, or the set-up would run for hours.
void Register(const char* Name, void (*Function)(benchmark::State&), TTiming Timing, TSizes Sizes) {
  static std::set<std::string> Registered;
  // Names shared by several pairs, such as "PushEmpty/PlasticArray" in the vector and QList pairs,
  // fail this insert the second time.
  if (!Registered.insert(Name).second) return;
  for (std::int64_t N : Sizes) {
    // Arg(N) yields the run name "Name/N", which RunName rebuilds for the lookup.
    benchmark::internal::Benchmark* B = benchmark::RegisterBenchmark(Name, Function)->Arg(N);
    // Microseconds, matching the "(us)" columns of the table.
    B->Unit(benchmark::kMicrosecond);
    if (Timing != TTiming::Auto) B->UseManualTime();
    // For example, n = 1000 gives 100000 iterations, n = 100000 gives 1000, and n = 10^7 gives 10.
    // The max keeps at least 10 for any larger n.
    if (Timing == TTiming::ManualFixed) B->Iterations(std::max<std::int64_t>(10, 100000000 / N));
  }
}

void Compare(const char* Case, const char* Ours, void (*OursFunction)(benchmark::State&), const char* Reference,
             void (*ReferenceFunction)(benchmark::State&), TTarget Target, TTiming Timing = TTiming::Auto,
             TSizes Sizes = kSizes) {
  Register(Ours, OursFunction, Timing, Sizes);
  Register(Reference, ReferenceFunction, Timing, Sizes);
  // Stored for the table only. The benchmarks themselves were registered above.
  Pairs().push_back({Case, Ours, Reference, Target, Sizes});
}

void RegisterAll() {
  Compare("Push from empty vs push_back", "PushEmpty/PlasticArray", PushEmptyOurs, "PushEmpty/vector",
          PushEmptyVector, {1.5, 1.8, 100000});
#ifdef PA_BENCH_QT
  // An empty target prints the row without a verdict.
  Compare("Push from empty vs QList append", "PushEmpty/PlasticArray", PushEmptyOurs, "PushEmpty/QList",
          PushEmptyQList, {});
#endif
  Compare("Push after Prepare vs push_back after reserve", "PushPrepared/PlasticArray", PushPreparedOurs,
          "PushReserved/vector", PushReservedVector, {1.3, 1.6});
#ifdef PA_BENCH_QT
  Compare("Push after Prepare vs QList append after reserve", "PushPrepared/PlasticArray", PushPreparedOurs,
          "PushReserved/QList", PushReservedQList, {0.8, 0});
#endif
  Compare("Sum by GetItem vs indexing", "SumGetItem/PlasticArray", SumGetItemOurs, "SumIndex/vector", SumIndexVector,
          {1.3, 0});
  Compare("Sum by for-each walk vs range-for", "SumWalk/PlasticArray", SumWalkOurs, "SumRangeFor/vector",
          SumRangeForVector, {1.3, 0});
  Compare("Sum by range-for vs range-for", "SumRangeFor/PlasticArray", SumRangeForOurs, "SumRangeFor/vector",
          SumRangeForVector, {1.3, 0});
#ifdef PA_BENCH_QT
  Compare("Sum by GetItem vs QList indexing", "SumGetItem/PlasticArray", SumGetItemOurs, "SumIndex/QList",
          SumIndexQList, {1.05, 0});
  Compare("Sum by for-each walk vs QList range-for", "SumWalk/PlasticArray", SumWalkOurs, "SumRangeFor/QList",
          SumRangeForQList, {1.05, 0});
  Compare("Sum by range-for vs QList range-for", "SumRangeFor/PlasticArray", SumRangeForOurs, "SumRangeFor/QList",
          SumRangeForQList, {1.05, 0});
#endif

  Compare("Sort() random vs std::sort", "SortRandom/PlasticArray", SortOurs<TOrder::Random, false>,
          "SortRandom/std::sort", StdSort<TOrder::Random>, {1.2, 0, 100000}, TTiming::Manual);
#ifdef PA_BENCH_QT
  Compare("Sort() random vs std::sort on a QList", "SortRandom/PlasticArray", SortOurs<TOrder::Random, false>,
          "SortRandom/QList+std::sort", StdSortQList<TOrder::Random>, {}, TTiming::Manual);
#endif
  Compare("Sort(CompareFunc) random vs qsort", "SortFuncRandom/PlasticArray", SortOurs<TOrder::Random, true>,
          "SortRandom/qsort", Qsort<TOrder::Random>, {1.0, 0}, TTiming::Manual);
  Compare("Sort() sorted vs std::sort", "SortSorted/PlasticArray", SortOurs<TOrder::Sorted, false>,
          "SortSorted/std::sort", StdSort<TOrder::Sorted>, {}, TTiming::Manual);
  Compare("Sort(CompareFunc) sorted vs qsort", "SortFuncSorted/PlasticArray", SortOurs<TOrder::Sorted, true>,
          "SortSorted/qsort", Qsort<TOrder::Sorted>, {}, TTiming::Manual);
  Compare("Sort() reversed vs std::sort", "SortReversed/PlasticArray", SortOurs<TOrder::Reversed, false>,
          "SortReversed/std::sort", StdSort<TOrder::Reversed>, {}, TTiming::Manual);
  Compare("Sort(CompareFunc) reversed vs qsort", "SortFuncReversed/PlasticArray", SortOurs<TOrder::Reversed, true>,
          "SortReversed/qsort", Qsort<TOrder::Reversed>, {}, TTiming::Manual);
  Compare("Sort() all-equal vs std::sort", "SortEqual/PlasticArray", SortOurs<TOrder::Equal, false>,
          "SortEqual/std::sort", StdSort<TOrder::Equal>, {}, TTiming::Manual);
  Compare("Sort(CompareFunc) all-equal vs qsort", "SortFuncEqual/PlasticArray", SortOurs<TOrder::Equal, true>,
          "SortEqual/qsort", Qsort<TOrder::Equal>, {}, TTiming::Manual);

  Compare("Find vs std::lower_bound", "Find/PlasticArray", FindOurs, "Find/std::lower_bound", LowerBound, {1.3, 0});
  Compare("RemoveAll vs std::erase", "RemoveAll/PlasticArray", RemoveAllOurs, "RemoveAll/std::erase", EraseVector,
          {}, TTiming::Manual);
#ifdef PA_BENCH_QT
  Compare("RemoveAll vs QList removeAll", "RemoveAll/PlasticArray", RemoveAllOurs, "RemoveAll/QList", RemoveAllQList,
          {}, TTiming::Manual);
#endif
  Compare("Assignment (sharing) vs vector copy", "Share/PlasticArray", ShareOurs, "Copy/vector", CopyVector, {});
#ifdef PA_BENCH_QT
  Compare("Un-sharing write vs QList copy and detach", "Unshare/PlasticArray", UnshareOurs, "Unshare/QList",
          UnshareQList, {1.1, 1.3});
#endif
  Compare("Un-sharing write vs vector copy construction", "Unshare/PlasticArray", UnshareOurs,
          "CopyConstruct/vector", CopyConstructVector, {});
  Compare("Un-sharing write vs malloc+memcpy", "Unshare/PlasticArray", UnshareOurs, "Copy/malloc+memcpy",
          MallocMemcpy, {});
  // Fixed iterations: each round pushes all n elements without timing.
  Compare("Distill of a full block vs copying a vector out", "Distill/PlasticArray", DistillOurs, "CopyOut/vector",
          CopyOutVector, {}, TTiming::ManualFixed);
  // Its own size list, so the table shows only those two sizes for this pair.
  Compare("Join vs std::string appends", "Join/ByteString", JoinOurs, "Join/std::string", JoinString, {},
          TTiming::Auto, kJoinSizes);
}

// The console output, and at the end the table of ratios. With repetitions
// the median of each benchmark counts; otherwise its one run.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Reports) override {
    for (const Run& R : Reports) {
      // Failed runs give no time, so their pairs fall out of the table.
      if (R.error_occurred) continue;
      // Name and size only: a fixed iteration count also shows in the name.
      const std::string Name = R.run_name.function_name + "/" + R.run_name.args;
      if (R.run_type == Run::RT_Aggregate) {
        // With repetitions, only the median aggregate is kept. GetAdjustedRealTime is per
        // iteration, in the benchmark's unit.
        if (R.aggregate_name == "median") FMedians[Name] = R.GetAdjustedRealTime();
      } else {
        // Every repetition appends here, for the case where no median aggregate is reported.
        FRuns[Name].push_back(R.GetAdjustedRealTime());
      }
    }
    // The console output itself stays as the base reporter prints it.
    ConsoleReporter::ReportRuns(Reports);
  }

  void Finalize() override {
    // The console's own ending comes first, and the table is appended to the same stream.
    ConsoleReporter::Finalize();
    std::ostream& Out = GetOutputStream();
    Out << "\nCompiled with " << PA_BENCH_LEVEL << "\n";
    Out << "\n| case | n | PlasticArray (us) | reference (us) | ratio | target |\n";
    Out << "|---|---:|---:|---:|---:|---|\n";
    for (const TPair& P : Pairs()) {
      // The same pair uses a different bound depending on the compiled level.
      const double Target = kAtO2 ? P.Target.RatioAtO2 : P.Target.Ratio;
      for (std::int64_t N : P.Sizes) {
        double Ours, Reference;
        // Rows are skipped when either side has no time, for example when a filter left one side
        // out.
        if (!Median(RunName(P.Ours, N), Ours) || !Median(RunName(P.Reference, N), Reference)) continue;
        // Above 1 means ours is slower. For example, 150 us against 100 us gives 1.50.
        const double Ratio = Ours / Reference;
        char Line[256];
        std::snprintf(Line, sizeof Line, "| %s | %lld | %.3f | %.3f | %.2f | ", P.Case, static_cast<long long>(N),
                      Ours, Reference, Ratio);
        Out << Line;
        // A target of 0 prints no verdict. OnlyAt limits the verdict to one size.
        if (Target > 0 && (P.Target.OnlyAt == 0 || P.Target.OnlyAt == N)) {
          std::snprintf(Line, sizeof Line, "<= %g %s", Target, Ratio <= Target ? "met" : "MISSED");
          Out << Line;
        }
        Out << " |\n";
      }
    }
  }

private:
  // For example, "Find/PlasticArray" and 1000 become "Find/PlasticArray/1000", the key built from
  // function name and args.
  static std::string RunName(const char* Name, std::int64_t N) {
    char Buffer[128];
    std::snprintf(Buffer, sizeof Buffer, "%s/%lld", Name, static_cast<long long>(N));
    return Buffer;
  }

  // Prefers the library's median aggregate. Otherwise it computes the median of the collected
  // runs, and returns false when there are none.
  bool Median(const std::string& Name, double& Result) const {
    if (const auto It = FMedians.find(Name); It != FMedians.end()) {
      Result = It->second;
      return true;
    }
    const auto It = FRuns.find(Name);
    if (It == FRuns.end() || It->second.empty()) return false;
    // A copy, because the method is const and sorting would reorder the stored runs.
    std::vector<double> Times = It->second;
    std::sort(Times.begin(), Times.end());
    const std::size_t Mid = Times.size() / 2;
    // Odd count: {5, 1, 3} gives 3. Even count: {3, 1, 4, 2} sorts to {1, 2, 3, 4}, so Mid = 2 and
    // the result is (2 + 3) / 2 = 2.5.
    Result = Times.size() % 2 ? Times[Mid] : (Times[Mid - 1] + Times[Mid]) / 2;
    return true;
  }

  // Keyed by "name/size", the same form RunName builds.
  std::map<std::string, double> FMedians;
  std::map<std::string, std::vector<double>> FRuns;
};

}  // namespace
}  // namespace plasticarray::bench

int main(int Argc, char** Argv) {
  using namespace plasticarray::bench;
  // Registration comes before Initialize, so the flags parsed there, such as filters, apply to
  // every pair.
  RegisterAll();
  benchmark::Initialize(&Argc, Argv);
  // Any flag the library does not recognise ends the run with status 1.
  if (benchmark::ReportUnrecognizedArguments(Argc, Argv)) return 1;
  TRatioReporter Reporter;
  // The custom reporter prints the console output and then the ratio table.
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}

// PlasticArray beside the standard containers on the same data, in one run.
// Each case registers a pair, ours and the reference, and the reporter ends
// the run with a table of ratios (our median time / the reference's).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "genericutils.h"
#include "plasticarray.h"

namespace {

using IntArray = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;
using Ints = std::vector<std::int32_t>;

constexpr std::int64_t kSizes[] = {1000, 100000, 10000000};

std::uint32_t SizeOf(const benchmark::State& State) { return static_cast<std::uint32_t>(State.range(0)); }

Ints RandomInts(std::uint32_t N, std::uint32_t Seed) {
  std::mt19937 Rng(Seed);
  Ints Values(N);
  for (std::int32_t& V : Values) V = static_cast<std::int32_t>(Rng());
  return Values;
}

IntArray ArrayOf(const Ints& Values) {
  IntArray A;
  for (std::int32_t V : Values) A.Push(V);
  return A;
}

// --- Push ---------------------------------------------------------------

void PushEmptyOurs(benchmark::State& State) {
  const std::uint32_t N = SizeOf(State);
  for (auto _ : State) {
    IntArray A;
    for (std::uint32_t I = 0; I < N; ++I) A.Push(static_cast<std::int32_t>(I));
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

// --- Sums ---------------------------------------------------------------

void SumGetItemOurs(benchmark::State& State) {
  const IntArray A = ArrayOf(RandomInts(SizeOf(State), 1));
  for (auto _ : State) {
    std::int64_t Sum = 0;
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

// --- Sharing, un-sharing, hand-over --------------------------------------

void ShareOurs(benchmark::State& State) {
  const IntArray A = ArrayOf(RandomInts(SizeOf(State), 2));
  for (auto _ : State) {
    IntArray B;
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

// Each round shares A again (releasing the private block of the round before)
// and writes once: the write copies the whole block.
void UnshareOurs(benchmark::State& State) {
  const IntArray A = ArrayOf(RandomInts(SizeOf(State), 3));
  IntArray B;
  for (auto _ : State) {
    B = A;
    B.SetItem(0, 1);
    benchmark::DoNotOptimize(B);
    benchmark::ClobberMemory();
  }
}

void MemcpyInto(benchmark::State& State) {
  const Ints V = RandomInts(SizeOf(State), 3);
  Ints W(V.size());
  for (auto _ : State) {
    std::memcpy(W.data(), V.data(), V.size() * sizeof(std::int32_t));
    benchmark::DoNotOptimize(W.data());
    benchmark::ClobberMemory();
  }
}

// The same bytes into a fresh buffer, as un-sharing must: allocate, copy, and
// free the buffer of the round before.
void MallocMemcpy(benchmark::State& State) {
  const Ints V = RandomInts(SizeOf(State), 3);
  const std::size_t Bytes = V.size() * sizeof(std::int32_t);
  void* Buffer = nullptr;
  for (auto _ : State) {
    std::free(Buffer);
    Buffer = std::malloc(Bytes);
    std::memcpy(Buffer, V.data(), Bytes);
    benchmark::DoNotOptimize(Buffer);
    benchmark::ClobberMemory();
  }
  std::free(Buffer);
}

// --- Registration and the ratio table -------------------------------------

struct TPair {
  const char* Case;
  const char* Ours;
  const char* Reference;
  double Target;  // the largest acceptable ratio; 0 when the case has none
};

std::vector<TPair>& Pairs() {
  static std::vector<TPair> All;
  return All;
}

// Each benchmark is registered once, however many pairs name it.
void Register(const char* Name, void (*Function)(benchmark::State&)) {
  static std::set<std::string> Registered;
  if (!Registered.insert(Name).second) return;
  benchmark::internal::Benchmark* B = benchmark::RegisterBenchmark(Name, Function);
  for (std::int64_t N : kSizes) B->Arg(N);
  B->Unit(benchmark::kMicrosecond);
}

void Compare(const char* Case, const char* Ours, void (*OursFunction)(benchmark::State&), const char* Reference,
             void (*ReferenceFunction)(benchmark::State&), double Target) {
  Register(Ours, OursFunction);
  Register(Reference, ReferenceFunction);
  Pairs().push_back({Case, Ours, Reference, Target});
}

void RegisterAll() {
  Compare("Push from empty vs push_back", "PushEmpty/PlasticArray", PushEmptyOurs, "PushEmpty/vector",
          PushEmptyVector, 1.5);
  Compare("Sum by GetItem vs indexing", "SumGetItem/PlasticArray", SumGetItemOurs, "SumIndex/vector", SumIndexVector,
          1.3);
  Register("SumRangeFor/vector", SumRangeForVector);

  Compare("Assignment (sharing) vs vector copy", "Share/PlasticArray", ShareOurs, "Copy/vector", CopyVector, 0);
  Compare("Un-sharing write vs memcpy", "Unshare/PlasticArray", UnshareOurs, "Copy/memcpy", MemcpyInto, 1.5);
  Compare("Un-sharing write vs malloc+memcpy", "Unshare/PlasticArray", UnshareOurs, "Copy/malloc+memcpy",
          MallocMemcpy, 0);
}

// The console output, and at the end the table of ratios. With repetitions
// the median of each benchmark counts; otherwise its one run.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Reports) override {
    for (const Run& R : Reports) {
      if (R.error_occurred) continue;
      const std::string Name = R.run_name.str();
      if (R.run_type == Run::RT_Aggregate) {
        if (R.aggregate_name == "median") FMedians[Name] = R.GetAdjustedCPUTime();
      } else {
        FRuns[Name].push_back(R.GetAdjustedCPUTime());
      }
    }
    ConsoleReporter::ReportRuns(Reports);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& Out = GetOutputStream();
    Out << "\n| case | n | PlasticArray (us) | reference (us) | ratio | target |\n";
    Out << "|---|---:|---:|---:|---:|---|\n";
    for (const TPair& P : Pairs()) {
      for (std::int64_t N : kSizes) {
        double Ours, Reference;
        if (!Median(RunName(P.Ours, N), Ours) || !Median(RunName(P.Reference, N), Reference)) continue;
        const double Ratio = Ours / Reference;
        char Line[256];
        std::snprintf(Line, sizeof Line, "| %s | %lld | %.3f | %.3f | %.2f | ", P.Case, static_cast<long long>(N),
                      Ours, Reference, Ratio);
        Out << Line;
        if (P.Target > 0) {
          std::snprintf(Line, sizeof Line, "<= %.1f %s", P.Target, Ratio <= P.Target ? "met" : "MISSED");
          Out << Line;
        }
        Out << " |\n";
      }
    }
  }

private:
  static std::string RunName(const char* Name, std::int64_t N) {
    char Buffer[128];
    std::snprintf(Buffer, sizeof Buffer, "%s/%lld", Name, static_cast<long long>(N));
    return Buffer;
  }

  bool Median(const std::string& Name, double& Result) const {
    if (const auto It = FMedians.find(Name); It != FMedians.end()) {
      Result = It->second;
      return true;
    }
    const auto It = FRuns.find(Name);
    if (It == FRuns.end() || It->second.empty()) return false;
    std::vector<double> Times = It->second;
    std::sort(Times.begin(), Times.end());
    const std::size_t Mid = Times.size() / 2;
    Result = Times.size() % 2 ? Times[Mid] : (Times[Mid - 1] + Times[Mid]) / 2;
    return true;
  }

  std::map<std::string, double> FMedians;
  std::map<std::string, std::vector<double>> FRuns;
};

}  // namespace

int main(int Argc, char** Argv) {
  RegisterAll();
  benchmark::Initialize(&Argc, Argv);
  if (benchmark::ReportUnrecognizedArguments(Argc, Argv)) return 1;
  TRatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}

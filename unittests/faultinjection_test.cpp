// Failures part-way through an operation. Every operation that allocates or
// runs an element's Initialize or Copy is run again and again on fresh
// containers with its k-th heap allocation, or separately its k-th
// Initialize/Copy, failing, for k = 1, 2, ... until it completes. After each
// failure the other holder of a shared block must see nothing change, the
// failing container must be sound, a plain array the operation delivers
// into must be empty, and once everything is destroyed no element may be
// live and the heap must be back where it started.
//
// Allocations fail through the linker: this executable is linked with
// --wrap=malloc, so the heap's call to malloc lands in __wrap_malloc below.

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "plasticarray/faulty.h"
#include "plasticarray/genericutils.h"
#include "plasticarray/heap.h"
#include "plasticarray/plainarray.h"
#include "plasticarray/plasticarray.h"
#include "plasticarray/plasticarrayaccess.h"
#include "plasticarray/runtimeerror.h"

namespace plasticarray::unittests {

extern "C" void* __real_malloc(std::size_t Size);
// Present only in a sanitizer build.
extern "C" void __sanitizer_set_death_callback(void (*Callback)()) __attribute__((weak));

namespace {

// 0 is disarmed; otherwise the malloc call that brings it to 0 fails.
constinit std::int64_t GMallocCountdown = 0;
constinit bool GMallocFired = false;

}  // namespace

extern "C" void* __wrap_malloc(std::size_t Size) {
  if (GMallocCountdown > 0 && --GMallocCountdown == 0) {
    GMallocFired = true;
    return nullptr;
  }
  return __real_malloc(Size);
}

namespace {

using Array = PlasticArray<Faulty, FaultyUtils>;
using Plain = rt::PlainArray<Faulty>;
using Access = PlasticArrayAccess;
using Values = std::vector<std::int32_t>;

// ---- Naming the case that was running when the process died -------------

char GCrashLabel[256] = "";

// Written once: a terminate that aborts also raises a signal.
void WriteCrashLabel() {
  if (GCrashLabel[0] == 0) return;
  const char Prefix[] = "fault injection: died during ";
  [[maybe_unused]] ssize_t Ignored = write(2, Prefix, sizeof Prefix - 1);
  Ignored = write(2, GCrashLabel, std::strlen(GCrashLabel));
  Ignored = write(2, "\n", 1);
  GCrashLabel[0] = 0;
}

std::terminate_handler GPreviousTerminate = nullptr;

[[noreturn]] void OnTerminate() {
  // An error raised in a destructor ends the run here.
  WriteCrashLabel();
  GPreviousTerminate();
  std::abort();
}

extern "C" void OnFatalSignal(int Signal) {
  WriteCrashLabel();
  std::signal(Signal, SIG_DFL);
  std::raise(Signal);
}

void SetCrashLabel(const std::string& Label) {
  static const bool Installed = [] {
    // The sanitizers report a fault themselves and then call this back;
    // without them, a fatal signal names the case before it ends the run.
    if (__sanitizer_set_death_callback) {
      __sanitizer_set_death_callback(WriteCrashLabel);
    } else {
      for (int Signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(Signal, OnFatalSignal);
    }
    GPreviousTerminate = std::set_terminate(OnTerminate);
    return true;
  }();
  static_cast<void>(Installed);
  std::snprintf(GCrashLabel, sizeof GCrashLabel, "%s", Label.c_str());
}

// ---- Arming ----------------------------------------------------------------

enum class Fault { Element, Allocation };

const char* NameOf(Fault Kind) { return Kind == Fault::Element ? "Element" : "Allocation"; }

struct TArmedRun {
  bool Raised = false;
  std::string Problem;  // empty when what happened is what the fault explains
};

// Runs Body with the K-th fault point of Kind armed, and only Body.
template <class Body>
TArmedRun RunArmed(Fault Kind, std::int64_t K, Body&& B) {
  Faulty::Fired = GMallocFired = false;
  (Kind == Fault::Element ? Faulty::Countdown : GMallocCountdown) = K;
  TArmedRun Run;
  try {
    B();
  } catch (const rt::RuntimeError& E) {
    Run.Raised = true;
    const bool Injected = Kind == Fault::Element
                              ? E.Kind() == rt::ErrorKind::General && E.Message() == Faulty::kInjected
                              : E.Kind() == rt::ErrorKind::OutOfMemory;
    if (!Injected) Run.Problem = std::string("raised another error: ") + E.what();
  }
  Faulty::Countdown = GMallocCountdown = 0;
  const bool Fired = Faulty::Fired || GMallocFired;
  if (Fired && !Run.Raised) Run.Problem = "the injected failure did not reach the caller";
  if (!Fired && Run.Raised && Run.Problem.empty()) Run.Problem = "raised without an injected failure";
  return Run;
}

std::string Show(const Values& V) {
  std::ostringstream Out;
  Out << '{';
  for (std::size_t I = 0; I < V.size(); ++I) Out << (I ? "," : "") << V[I];
  Out << '}';
  return Out.str();
}

// Problems found in one run, reported as one failure naming the case.
class TProblems {
public:
  void Add(std::string Problem) { FList.push_back(std::move(Problem)); }
  void Expect(bool Condition, const std::string& Problem) {
    if (!Condition) Add(Problem);
  }
  void ReportAs(const std::string& Label) const {
    if (FList.empty()) return;
    std::string Text;
    for (const std::string& P : FList) Text += "\n    " + P;
    ADD_FAILURE() << Label << ":" << Text;
  }

private:
  std::vector<std::string> FList;
};

// Tears-down check shared by both tables: nothing live, nothing leaked.
void CheckNothingLeft(std::uint64_t HeapBefore, TProblems& Problems) {
  Problems.Expect(Faulty::Live == 0, "after destroying everything " + std::to_string(Faulty::Live) +
                                         " element values are still live (negative: finalised twice)");
  Problems.Expect(Faulty::Violations == 0, std::to_string(Faulty::Violations) +
                                               " uses of a slot holding no value (uninitialised or finalised)");
  Problems.Expect(HeapBytesInUse() == HeapBefore,
                  "heap bytes in use changed by " +
                      std::to_string(static_cast<std::int64_t>(HeapBytesInUse() - HeapBefore)));
  Faulty::Live = 0;
  Faulty::Violations = 0;
}

constexpr std::int64_t kGiveUpAfter = 500;  // no operation here has that many fault points

// Runs Case(K) for K = 1, 2, ... until a run completes without a failure.
// Case returns whether the operation completed.
template <class Case>
void ForEachFaultPoint(const std::string& Name, Fault Kind, Case&& C) {
  for (std::int64_t K = 1;; ++K) {
    const std::string Label = Name + " " + NameOf(Kind) + " failure k=" + std::to_string(K);
    SetCrashLabel(Label);
    if (K > kGiveUpAfter) {
      ADD_FAILURE() << Name << " " << NameOf(Kind) << ": still failing after " << kGiveUpAfter << " fault points";
      return;
    }
    const std::uint64_t HeapBefore = HeapBytesInUse();
    TProblems Problems;
    const bool Completed = C(K, Problems);
    CheckNothingLeft(HeapBefore, Problems);
    Problems.ReportAs(Label + (Completed ? " (completed)" : ""));
    if (Completed) return;
  }
}

// ---- Container states --------------------------------------------------------

enum class State { NoBlock, Room, Full, SharedRoom, SharedFull };

const char* NameOf(State S) {
  switch (S) {
    case State::NoBlock: return "NoBlock";
    case State::Room: return "Room";
    case State::Full: return "Full";
    case State::SharedRoom: return "SharedRoom";
    case State::SharedFull: return "SharedFull";
  }
  return "?";
}

bool IsShared(State S) { return S == State::SharedRoom || S == State::SharedFull; }
bool IsFull(State S) { return S == State::Full || S == State::SharedFull; }

constexpr std::uint32_t kCapacity = 4;
// Unsorted, with a repeated value that is not at the end of the full one.
constexpr std::int32_t kContents[kCapacity] = {3, 1, 3, 2};
constexpr std::int32_t kPresent = 3;
constexpr std::int32_t kAbsent = 9;

std::uint32_t LengthIn(State S) {
  if (S == State::NoBlock) return 0;
  return IsFull(S) ? kCapacity : kCapacity - 1;
}

Values ValuesOf(const Array& A) {
  Values V;
  for (std::uint32_t I = 0; I < A.GetFilledLength(); ++I) V.push_back(A.GetItem(I).Get());
  return V;
}

Values ValuesOf(const Plain& P) {
  Values V;
  for (std::int64_t I = 0; I < P.Length(); ++I) V.push_back(P.Data()[I].Get());
  return V;
}

std::int64_t RefCountOf(const Plain& P) {
  return P.Data() ? (reinterpret_cast<const rt::TPlainArrayHeader*>(P.Data()) - 1)->FReferenceCount : 0;
}

Plain PlainOf(const Values& V) {
  Plain P;
  P.SetLength(static_cast<std::int64_t>(V.size()));
  for (std::size_t I = 0; I < V.size(); ++I) P.Data()[I] = Faulty(V[I]);
  return P;
}

// What the fixture's Result holds before the operation runs.
const Values kResultAtStart = {5, 6};

// A: the container under test. B: the other holder of its block in the
// shared states. Other: a third container for assignments. The loose
// values are arguments and results of the operations.
struct TFixture {
  explicit TFixture(State S) : Result(PlainOf(kResultAtStart)) {
    if (S != State::NoBlock) {
      A.Prepare(kCapacity);
      for (std::uint32_t I = 0; I < LengthIn(S); ++I) A.Push(Faulty(kContents[I]));
      Last = A.GetLast();
    }
    if (IsShared(S)) B = A;
    Other.Push(Faulty(7));
    Other.Push(Faulty(8));
  }

  // Element values the fixture holds now, counting each block once.
  std::int64_t HeldValues() const {
    std::int64_t Held = kLooseValues + Result.Length();
    std::vector<const void*> Seen;
    for (const Array* C : {&A, &B, &Other}) {
      const void* Block = Access::Block(*C);
      if (!Block) continue;
      bool Counted = false;
      for (const void* S : Seen) Counted = Counted || S == Block;
      if (Counted) continue;
      Seen.push_back(Block);
      Held += C->GetFilledLength();
    }
    return Held;
  }

  static constexpr std::int64_t kLooseValues = 4;
  Array A, B, Other;
  Faulty Value{kAbsent};
  Faulty Present{kPresent};
  Faulty Last{0};  // A's last value at the start
  Faulty Out{0};
  Plain Result;
};

struct TSnapshot {
  const void* Block;
  std::int64_t RefCount;
  Values Contents;
};

TSnapshot Snap(const Array& A) { return {Access::Block(A), Access::RefCount(A), ValuesOf(A)}; }

// ---- The operations ----------------------------------------------------------

constexpr unsigned Bit(State S) { return 1u << static_cast<unsigned>(S); }
constexpr unsigned kAllStates = 0x1f;
constexpr unsigned kWithBlock = kAllStates & ~Bit(State::NoBlock);
constexpr unsigned kWithRoom = Bit(State::Room) | Bit(State::SharedRoom);

constexpr std::int64_t kEvery = std::numeric_limits<std::int64_t>::max();

// How many element fault points, counted from the first, must leave A exactly
// as it was: those of building a new block. Later ones fall into work on A's
// own block, after which A need only be sound. A failed allocation always
// leaves A's contents as they were.
using TKeptUpTo = std::int64_t (*)(State, std::int64_t Length);

// Nothing is written in place: every failure leaves A as it was.
std::int64_t Always(State, std::int64_t) { return kEvery; }
// Appends in place, after un-sharing or growing; the first block's first
// Initialize fails before the block is attached.
std::int64_t UntilAppending(State S, std::int64_t N) {
  if (S == State::NoBlock) return 1;
  return S == State::Room ? 0 : 2 * N;
}
// Writes in place, after un-sharing (Initialize and Copy per element).
std::int64_t UntilUnshared(State S, std::int64_t N) { return IsShared(S) ? 2 * N : 0; }
// Un-shares first, then grows, then shifts in place.
std::int64_t UntilShifting(State S, std::int64_t N) {
  switch (S) {
    case State::Room: return 0;
    case State::SharedFull: return 4 * N;
    default: return 2 * N;
  }
}
// Grows, then initialises the new slots in place; a first block is built whole.
std::int64_t UntilGrown(State S, std::int64_t N) { return S == State::NoBlock ? kEvery : 2 * N; }

std::int32_t ByValue(const Faulty& L, const Faulty& R) { return L.Get() - R.Get(); }

struct TOperation {
  const char* Name;
  unsigned States;
  void (*Run)(TFixture&);
  TKeptUpTo KeptUpTo;
  // Work on A's own block that fails is undone, so every failure keeps
  // A's contents, if not its block.
  bool UndoesItsOwnWork = false;
  // Delivers into F.Result, which it releases first; the copy is built
  // aside, so a failure leaves Result empty. Every other operation leaves
  // Result as it was.
  bool ReleasesResult = false;
};

const TOperation kOperations[] = {
    // A failing assignment into the new slot takes the slot away again.
    {"Push", kAllStates, [](TFixture& F) { F.A.Push(F.Value); }, UntilAppending, true},
    {"SetItem", kWithBlock, [](TFixture& F) { F.A.SetItem(1, F.Value); }, Always},
    {"SetLast", kWithBlock, [](TFixture& F) { F.A.SetLast(F.Value); }, Always},
    // Pop keeps the element when copying it out fails.
    {"PopInto", kWithBlock, [](TFixture& F) { F.A.Pop(F.Out); }, Always},
    {"PopValue", kWithBlock, [](TFixture& F) { const Faulty Got = F.A.Pop(); }, Always},
    {"Empty", kAllStates, [](TFixture& F) { F.A.Empty(); }, Always},
    {"Reset", kAllStates, [](TFixture& F) { F.A.Reset(); }, Always},
    // New slots that fail to initialise take those before them away again.
    {"SetFilledLengthGrowInRoom", kWithRoom, [](TFixture& F) { F.A.SetFilledLength(kCapacity); }, Always},
    {"SetFilledLengthGrowBeyond", kAllStates, [](TFixture& F) { F.A.SetFilledLength(kCapacity + 2); }, UntilGrown,
     true},
    {"SetFilledLengthShrink", kWithBlock, [](TFixture& F) { F.A.SetFilledLength(1); }, Always},
    {"SetFilledLengthToZero", kAllStates, [](TFixture& F) { F.A.SetFilledLength(0); }, Always},
    {"Prepare", kAllStates, [](TFixture& F) { F.A.Prepare(2 * kCapacity); }, Always},
    {"GrowFor", kAllStates, [](TFixture& F) { F.A.GrowFor(2); }, Always},
    {"Squeeze", kAllStates, [](TFixture& F) { F.A.Squeeze(); }, Always},
    {"InsertAtMiddle", kWithBlock, [](TFixture& F) { F.A.InsertAt(1, F.Value); }, UntilShifting},
    {"InsertAtEnd", kAllStates, [](TFixture& F) { F.A.InsertAt(F.A.GetFilledLength(), F.Value); }, UntilAppending,
     true},
    {"RemoveAt", kWithBlock, [](TFixture& F) { F.A.RemoveAt(1); }, UntilUnshared},
    {"RemoveShiftLeftInsert", kWithBlock,
     [](TFixture& F) { F.A.RemoveShiftLeftInsert(0, F.A.GetFilledLength() - 1, F.Value); }, UntilUnshared},
    {"Remove", kAllStates, [](TFixture& F) { F.A.Remove(F.Present); }, UntilUnshared},
    {"RemoveAll", kAllStates, [](TFixture& F) { F.A.RemoveAll(F.Present); }, UntilUnshared},
    {"RemoveAllTrailing", kAllStates, [](TFixture& F) { F.A.RemoveAllTrailing(F.Last); }, Always},
    {"Replace", kAllStates, [](TFixture& F) { F.A.Replace(F.Present, F.Value); }, Always},
    // Full and unshared hands the block over; every other state copies.
    {"DistillInto", kAllStates, [](TFixture& F) { F.A.Distill(F.Result); }, Always, false, true},
    {"DistillValue", kAllStates, [](TFixture& F) { const Plain Got = F.A.Distill(); }, Always},
    {"CopyInto", kAllStates, [](TFixture& F) { F.A.Copy(F.Result); }, Always, false, true},
    {"CopyValue", kAllStates, [](TFixture& F) { const Plain Got = F.A.Copy(); }, Always},
    {"Sort", kWithBlock, [](TFixture& F) { F.A.Sort(); }, UntilUnshared},
    {"SortBy", kWithBlock, [](TFixture& F) { F.A.Sort(ByValue); }, UntilUnshared},
    {"SortSubrange", kWithBlock,
     [](TFixture& F) { F.A.SortSubrange(0, static_cast<std::int32_t>(F.A.GetFilledLength() - 1), ByValue); },
     UntilUnshared},
    {"Shuffle", kAllStates, [](TFixture& F) { F.A.Shuffle(); }, Always},
    {"AssignFrom", kAllStates, [](TFixture& F) { F.A = F.Other; }, Always},
    {"AssignTo", kAllStates, [](TFixture& F) { F.Other = F.A; }, Always},
    {"Without", kAllStates,
     [](TFixture& F) {
       const Array::TFilteredEnumerator Walk = F.A.Without(F.Present);
       Array::TFilteredEnumerator Copy = Walk;
       while (Copy.MoveNext()) Copy.Current(F.Out);
       Copy = Walk;
     },
     Always},
    {"EnumeratorCurrent", kAllStates,
     [](TFixture& F) {
       Array::TEnumerator Walk = F.A.GetEnumerator();
       while (Walk.MoveNext()) {
         Walk.Current(F.Out);
         const Faulty Got = Walk.Current();
       }
     },
     Always},
};

struct TCase {
  const TOperation* Op;
  State S;
  Fault Kind;
};

std::vector<TCase> AllCases() {
  std::vector<TCase> Cases;
  for (const TOperation& Op : kOperations)
    for (State S : {State::NoBlock, State::Room, State::Full, State::SharedRoom, State::SharedFull})
      if (Op.States & Bit(S))
        for (Fault Kind : {Fault::Element, Fault::Allocation}) Cases.push_back({&Op, S, Kind});
  return Cases;
}

// Checks after the armed run, while the fixture still lives.
void CheckAfterRun(const TCase& C, std::int64_t K, const TArmedRun& Run, const TFixture& F,
                   const TSnapshot& ABefore, const TSnapshot& BBefore, TProblems& Problems) {
  if (!Run.Problem.empty()) Problems.Add(Run.Problem);

  // A must be sound before anything reads it: a length beyond the block
  // would walk off its end.
  const std::int64_t Length = F.A.GetFilledLength();
  const void* ABlock = Access::Block(F.A);
  if (ABlock && (Access::RefCount(F.A) < 1 || Length > Access::Capacity(F.A))) {
    Problems.Add("the container is broken: length " + std::to_string(Length) + ", capacity " +
                 std::to_string(Access::Capacity(F.A)) + ", reference count " +
                 std::to_string(Access::RefCount(F.A)));
    return;
  }

  if (IsShared(C.S)) {
    const TSnapshot BAfter = Snap(F.B);
    Problems.Expect(BAfter.Block == BBefore.Block, "the other holder's block changed");
    Problems.Expect(BAfter.Contents == BBefore.Contents, "the other holder's contents changed from " +
                                                             Show(BBefore.Contents) + " to " +
                                                             Show(BAfter.Contents));
    std::int64_t Holders = 0;
    for (const Array* H : {&F.A, &F.B, &F.Other}) Holders += Access::Block(*H) == BAfter.Block ? 1 : 0;
    Problems.Expect(BAfter.RefCount == Holders, "the other holder's block counts " +
                                                    std::to_string(BAfter.RefCount) + " references, held by " +
                                                    std::to_string(Holders));
  }

  const Values AAfter = ValuesOf(F.A);
  const std::int64_t Live = Faulty::Live;
  const std::int64_t Held = F.HeldValues();
  Problems.Expect(Live == Held, std::to_string(Live) + " element values live, but the containers, results and "
                                                       "arguments hold " +
                                    std::to_string(Held) +
                                    " (values leaked, or a length that does not count exactly the initialised slots)");

  // The live count balances a result left holding the copies made so far;
  // only its contents show them.
  const Values ResultAfter = ValuesOf(F.Result);
  if (!C.Op->ReleasesResult) {
    Problems.Expect(ResultAfter == kResultAtStart,
                    "the result changed from " + Show(kResultAtStart) + " to " + Show(ResultAfter));
  } else if (Run.Raised) {
    Problems.Expect(ResultAfter.empty(), "the failed operation left the result holding " + Show(ResultAfter));
  }

  if (!Run.Raised) return;
  const bool MustKeep = C.Kind == Fault::Allocation ||
                        K <= C.Op->KeptUpTo(C.S, static_cast<std::int64_t>(ABefore.Contents.size()));
  if (MustKeep || C.Op->UndoesItsOwnWork) {
    Problems.Expect(AAfter == ABefore.Contents,
                    "the failing container changed from " + Show(ABefore.Contents) + " to " + Show(AAfter));
  }
  if (!MustKeep) return;
  if (C.S == State::NoBlock) {
    Problems.Expect(ABlock == nullptr, "the failing container was given a block");
  } else if (!IsShared(C.S)) {
    Problems.Expect(ABlock == ABefore.Block, "the failing container left its block");
  } else if (ABlock != BBefore.Block) {
    // Only a step after un-sharing can fail with A on a block of its own.
    Problems.Expect(Access::RefCount(F.A) == 1, "the failing container's new block is not its own");
  }
}

std::string NameOf(const TCase& C) { return std::string(C.Op->Name) + "_" + NameOf(C.S) + "_" + NameOf(C.Kind); }
// Test listings show the case by name, not as bytes.
void PrintTo(const TCase& C, std::ostream* Out) { *Out << NameOf(C); }

class PlasticArrayFaultTest : public testing::TestWithParam<TCase> {};

TEST_P(PlasticArrayFaultTest, FailureAtEveryPointLeavesEverythingSound) {
  const TCase& C = GetParam();
  ForEachFaultPoint(std::string(C.Op->Name) + " on " + NameOf(C.S), C.Kind, [&](std::int64_t K, TProblems& Problems) {
    TFixture F(C.S);
    const TSnapshot ABefore = Snap(F.A);
    const TSnapshot BBefore = Snap(F.B);
    const TArmedRun Run = RunArmed(C.Kind, K, [&] { C.Op->Run(F); });
    CheckAfterRun(C, K, Run, F, ABefore, BBefore, Problems);
    return !Run.Raised;
  });
}

INSTANTIATE_TEST_SUITE_P(Operations, PlasticArrayFaultTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<TCase>& Info) { return NameOf(Info.param); });

// ---- Plain arrays ------------------------------------------------------------

enum class PlainState { Empty, Sole, Shared };

const char* NameOf(PlainState S) {
  switch (S) {
    case PlainState::Empty: return "Empty";
    case PlainState::Sole: return "Sole";
    case PlainState::Shared: return "Shared";
  }
  return "?";
}

// Spare: a third array {4} for assignments.
struct TPlainOperation {
  const char* Name;
  bool OnEmpty;
  void (*Run)(Plain& P, Plain& Spare);
};

const TPlainOperation kPlainOperations[] = {
    {"SetLengthGrow", true, [](Plain& P, Plain&) { P.SetLength(5); }},
    {"SetLengthShrink", false, [](Plain& P, Plain&) { P.SetLength(2); }},
    {"SetLengthToZero", true, [](Plain& P, Plain&) { P.SetLength(0); }},
    {"CopyConstruct", true, [](Plain& P, Plain&) { const Plain Copy(P); }},
    {"AssignTo", true, [](Plain& P, Plain& Spare) { Spare = P; }},
    {"AssignFrom", true, [](Plain& P, Plain& Spare) { P = Spare; }},
};

struct TPlainCase {
  const TPlainOperation* Op;
  PlainState S;
  Fault Kind;
};

std::vector<TPlainCase> AllPlainCases() {
  std::vector<TPlainCase> Cases;
  for (const TPlainOperation& Op : kPlainOperations)
    for (PlainState S : {PlainState::Empty, PlainState::Sole, PlainState::Shared})
      if (Op.OnEmpty || S != PlainState::Empty)
        for (Fault Kind : {Fault::Element, Fault::Allocation}) Cases.push_back({&Op, S, Kind});
  return Cases;
}

std::string NameOf(const TPlainCase& C) {
  return std::string(C.Op->Name) + "_" + NameOf(C.S) + "_" + NameOf(C.Kind);
}
void PrintTo(const TPlainCase& C, std::ostream* Out) { *Out << NameOf(C); }

class PlainArrayFaultTest : public testing::TestWithParam<TPlainCase> {};

TEST_P(PlainArrayFaultTest, FailureAtEveryPointLeavesEverythingSound) {
  const TPlainCase& C = GetParam();
  ForEachFaultPoint(std::string(C.Op->Name) + " on " + NameOf(C.S), C.Kind, [&](std::int64_t K, TProblems& Problems) {
    // The plain array may be armed at its first fault point: PlainOf has
    // built it before.
    Plain P = C.S == PlainState::Empty ? Plain() : PlainOf({1, 2, 3});
    Plain Q;
    if (C.S == PlainState::Shared) Q = P;
    Plain Spare = PlainOf({4});
    const Faulty* DataBefore = P.Data();
    const Values Before = ValuesOf(P);
    const TArmedRun Run = RunArmed(C.Kind, K, [&] { C.Op->Run(P, Spare); });
    if (!Run.Problem.empty()) Problems.Add(Run.Problem);
    const bool Shares = Q.Data() && P.Data() == Q.Data();
    const bool SpareShares = Spare.Data() == P.Data() || Spare.Data() == Q.Data();
    if (C.S == PlainState::Shared) {
      Problems.Expect(Q.Data() == DataBefore && ValuesOf(Q) == Before,
                      "the other holder changed to " + Show(ValuesOf(Q)));
      Problems.Expect(RefCountOf(Q) == (Shares ? 2 : 1) + (Spare.Data() == Q.Data() ? 1 : 0),
                      "the other holder's block counts " + std::to_string(RefCountOf(Q)) + " references");
    }
    const std::int64_t Held = P.Length() + (Shares ? 0 : Q.Length()) + (SpareShares ? 0 : Spare.Length());
    Problems.Expect(Faulty::Live == Held, std::to_string(Faulty::Live) + " element values live, but the arrays hold " +
                                              std::to_string(Held));
    if (Run.Raised) {
      Problems.Expect(P.Data() == DataBefore && ValuesOf(P) == Before,
                      "the failing array changed from " + Show(Before) + " to " + Show(ValuesOf(P)));
    }
    return !Run.Raised;
  });
}

INSTANTIATE_TEST_SUITE_P(Operations, PlainArrayFaultTest, testing::ValuesIn(AllPlainCases()),
                         [](const testing::TestParamInfo<TPlainCase>& Info) { return NameOf(Info.param); });

// ---- Slots without a lifecycle ------------------------------------------------

using IntArray = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;

Values ValuesOf(const IntArray& A) {
  Values V;
  for (std::uint32_t I = 0; I < A.GetFilledLength(); ++I) V.push_back(A.GetItem(I));
  return V;
}

TEST(FaultInjectionTest, FailedAllocationsLeaveIntegerContainersAsTheyWere) {
  // Integer slots are copied as bytes, apart from the element path above;
  // only allocations can fail there.
  struct TIntOperation {
    const char* Name;
    void (*Run)(IntArray&);
  };
  const TIntOperation Operations[] = {
      {"Push", [](IntArray& A) { A.Push(9); }},
      {"SetItem", [](IntArray& A) { A.SetItem(0, 9); }},
      {"InsertAtMiddle", [](IntArray& A) { A.InsertAt(1, 9); }},
      {"SetFilledLengthGrowBeyond", [](IntArray& A) { A.SetFilledLength(6); }},
      {"Prepare", [](IntArray& A) { A.Prepare(8); }},
      {"Squeeze", [](IntArray& A) { A.Squeeze(); }},
      {"Sort", [](IntArray& A) { A.Sort(); }},
      {"Distill", [](IntArray& A) { const IntArray::TArray Got = A.Distill(); }},
      {"Copy", [](IntArray& A) { const IntArray::TArray Got = A.Copy(); }},
  };
  for (const TIntOperation& Op : Operations) {
    for (const bool Shared : {false, true}) {
      for (const std::uint32_t Length : {3u, 4u}) {
        const std::string Name = std::string(Op.Name) + (Shared ? " on a shared" : " on an unshared") +
                                 " integer container of length " + std::to_string(Length);
        ForEachFaultPoint(Name, Fault::Allocation, [&](std::int64_t K, TProblems& Problems) {
          IntArray A, B;
          A.Prepare(kCapacity);
          for (std::uint32_t I = 0; I < Length; ++I) A.Push(kContents[I]);
          if (Shared) B = A;
          const Values Before = ValuesOf(A);
          const void* Block = Access::Block(A);
          const TArmedRun Run = RunArmed(Fault::Allocation, K, [&] { Op.Run(A); });
          if (!Run.Problem.empty()) Problems.Add(Run.Problem);
          if (Shared) {
            Problems.Expect(ValuesOf(B) == Before, "the other holder changed to " + Show(ValuesOf(B)));
            Problems.Expect(Access::RefCount(B) == (Access::Block(A) == Access::Block(B) ? 2 : 1),
                            "the other holder's block counts " + std::to_string(Access::RefCount(B)) +
                                " references");
          }
          if (Run.Raised) {
            Problems.Expect(ValuesOf(A) == Before, "the failing container changed to " + Show(ValuesOf(A)));
            Problems.Expect(Shared || Access::Block(A) == Block, "the failing container left its block");
          }
          return !Run.Raised;
        });
      }
    }
  }
}

// ---- The injection itself, and focused orders -----------------------------------

TEST(FaultInjectionTest, AnArmedAllocationFailsInsideTheHeap) {
  const std::uint64_t Before = HeapBytesInUse();
  const TArmedRun Run = RunArmed(Fault::Allocation, 1, [] { HeapAllocate(16); });
  EXPECT_TRUE(Run.Raised);
  EXPECT_EQ(Run.Problem, "");
  EXPECT_EQ(HeapBytesInUse(), Before);
  // Disarmed, the heap works again; the countdown counts heap allocations.
  void* Block = HeapAllocate(16);
  EXPECT_NE(Block, nullptr);
  HeapRelease(Block);
  const TArmedRun Second = RunArmed(Fault::Allocation, 2, [] {
    void* First = HeapAllocate(8);
    try {
      HeapAllocate(8);
    } catch (...) {
      HeapRelease(First);
      throw;
    }
  });
  EXPECT_TRUE(Second.Raised);
  EXPECT_EQ(HeapBytesInUse(), Before);
}

TEST(FaultInjectionTest, AnArmedElementStepFailsAtItsTurn) {
  {
    Faulty Target(1);
    const Faulty Source(2);
    const TArmedRun Run = RunArmed(Fault::Element, 2, [&] {
      Faulty Fresh;   // step 1
      Target = Source;  // step 2 fails and keeps the old value
    });
    EXPECT_TRUE(Run.Raised);
    EXPECT_EQ(Run.Problem, "");
    EXPECT_EQ(Target.Get(), 1);
    EXPECT_EQ(Faulty::Live, 2);
  }
  EXPECT_EQ(Faulty::Live, 0);
  EXPECT_EQ(Faulty::Violations, 0);
}

TEST(FaultInjectionTest, FilteredEnumeratorAssertsItsTargetBeforeItTouchesTheFilter) {
  const Faulty Filter(1);
  // Were the filter initialised first, the armed Initialize would raise
  // before the assertion could.
  const TArmedRun Run = RunArmed(Fault::Element, 1, [&] { const Array::TFilteredEnumerator E(nullptr, Filter); });
  EXPECT_TRUE(Run.Raised);
  EXPECT_NE(Run.Problem.find("assertion failed"), std::string::npos)
      << "the filter was initialised before the target was checked";
  EXPECT_EQ(Faulty::Live, 1);
}

// An element whose finalisation records the length of the container it is
// watched in at that moment.
struct Watched;
struct WatchedUtils;
using WatchedArray = PlasticArray<Watched, WatchedUtils>;

struct Watched {
  static inline const WatchedArray* Container = nullptr;
  static inline std::vector<std::uint32_t> LengthsSeen;

  Watched() = default;
  explicit Watched(std::int32_t V) : Value(V) {}
  Watched(const Watched&) = default;
  Watched& operator=(const Watched&) = default;
  ~Watched() {
    if (Container) LengthsSeen.push_back(Container->GetFilledLength());
  }

  std::int32_t Value = 0;
};

struct WatchedUtils {
  static bool Equals(const Watched& A, const Watched& B) { return A.Value == B.Value; }
  static bool LessThan(const Watched& A, const Watched& B) { return A.Value < B.Value; }
  static bool GreaterThan(const Watched& A, const Watched& B) { return A.Value > B.Value; }
  static std::int64_t Compare(const Watched& A, const Watched& B) {
    return std::int64_t{A.Value} - std::int64_t{B.Value};
  }
};

TEST(FaultInjectionTest, RemovalsShortenTheContainerBeforeFinalisingTheSlot) {
  // A finalisation that fails or looks at the container must not find it
  // counting a slot that is being finalised.
  struct TCaseRow {
    const char* Name;
    void (*Run)(WatchedArray&, const Watched&);
    std::vector<std::uint32_t> Expected;
  };
  const TCaseRow Rows[] = {
      {"RemoveAt", [](WatchedArray& A, const Watched&) { A.RemoveAt(0); }, {2}},
      {"RemoveAllTrailing", [](WatchedArray& A, const Watched& V) { A.RemoveAllTrailing(V); }, {2, 1}},
  };
  for (const TCaseRow& Row : Rows) {
    WatchedArray A;
    for (std::int32_t V : {1, 3, 3}) A.Push(Watched(V));
    const Watched Three(3);
    Watched::LengthsSeen.clear();
    Watched::Container = &A;
    Row.Run(A, Three);
    Watched::Container = nullptr;
    EXPECT_EQ(Watched::LengthsSeen, Row.Expected) << Row.Name;
  }
}

using ByteArray = PlasticArray<std::uint8_t, DefaultNumericUtils<std::uint8_t>>;

std::int32_t AlwaysAfter(const std::uint8_t&, const std::uint8_t&) { return 1; }

TEST(FaultInjectionDeathTest, InconsistentOrderAtTheLargestSortIndexStaysInRange) {
  // The block is 2 GiB but untouched except for the sorted tail, so the
  // system never backs the rest with memory. The child ends without
  // destroying it: an unoptimised build would walk every slot to finalise it.
  EXPECT_EXIT(
      {
        ByteArray A;
        Access::SetRawBlock(A, 2147483648u, 2147483648);
        constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
        A.SortSubrange(kLargest - 2, kLargest, AlwaysAfter);
        std::_Exit(A.GetFilledLength() == 2147483648u ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace plasticarray::unittests

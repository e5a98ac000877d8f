// Randomized model test: long seeded runs of container operations over a few
// containers that share blocks, each checked after every step against a
// std::vector model of its contents, its capacity and its sharing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plasticarray/bytestring.h"
#include "plasticarray/counted.h"
#include "plasticarray/genericutils.h"
#include "plasticarray/heap.h"
#include "plasticarray/plasticarray.h"
#include "plasticarray/plasticarrayaccess.h"

namespace plasticarray::unittests {

namespace {

#ifdef PA_SANITIZED_BUILD
// Fewer steps per seed in a sanitized build.
constexpr std::uint64_t kStepsPerSeed = 40000;
#else
constexpr std::uint64_t kStepsPerSeed = 150000;
#endif
constexpr std::uint64_t kSeeds[] = {1, 0x5eed, 20240611, 987654321};

// How the run makes and shows elements of each kind.
struct CountedKind {
  using T = Counted;
  using Utils = CountedUtils;
  // Count of live Counted objects; RunSeeds compares it before and after each seed to catch
  // elements that are never destroyed.
  static std::int64_t Live() { return Counted::Live; }
  // Non-zero once a Counted was used outside its lifetime; CheckAll tests it after every step.
  static std::int64_t Violations() { return Counted::Violations; }
  static std::string Show(const Counted& V) { return std::to_string(V.Get()); }
};

struct StringKind {
  using T = rt::ByteString;
  using Utils = DefaultUtils<rt::ByteString>;
  static std::int64_t Live() { return 0; }  // strings are counted by the heap
  static std::int64_t Violations() { return 0; }
  // Quotes a string so that empty and whitespace values stand out in failure messages.
  static std::string Show(const rt::ByteString& V) { return '"' + std::string(V.View()) + '"'; }
};

// One seeded run over four containers and two handed-out plain arrays. Each step applies one
// random operation to a random container and updates the model. The model holds the expected
// values, the expected capacity (kNoBlock when there is no block) and a group id. After each step
// CheckAll compares every container with its model. Containers in the same group must hold the
// very same block, with a reference count equal to the group's size.
template <class Kind>
class TModelRun {
  using T = typename Kind::T;
  using Utils = typename Kind::Utils;
  using Array = PlasticArray<T, Utils>;
  using Model = std::vector<T>;

  static constexpr std::size_t kContainers = 4;
  static constexpr std::size_t kHanded = 2;
  static constexpr std::uint32_t kValues = 12;  // few values: searches hit often
  // DoStep turns pushes and inserts into pops and removals once a container reaches this length,
  // which keeps containers short.
  static constexpr std::size_t kLongest = 72;   // past this, steps shorten

  // A container and what it must hold. Containers of one group must share
  // one block; NoBlock is a capacity of -1.
  struct TSlot {
    Array A;
    Model Values;
    // The expected capacity, kNoBlock when the container holds no block.
    std::int64_t Capacity = kNoBlock;
    // Slots with a block and the same Group must share one block; Private gives a slot a fresh
    // Group when it takes a block of its own.
    std::uint64_t Group = 0;
  };
  // A plain array handed out by Distill or Copy, and what it must hold.
  struct THanded {
    typename Array::TArray Plain;
    Model Values;
  };

  static constexpr std::int64_t kNoBlock = -1;

public:
  // The value pool is filled once and never changed, so the references returned by AnyValue stay
  // valid for the whole run.
  TModelRun(std::uint64_t Seed, std::uint64_t Steps) : FSeed(Seed), FSteps(Steps), FRng(Seed) {
    for (std::uint32_t V = 0; V < kValues; ++V) FPool.push_back(MakeValue(V));
  }

  // Runs every step; false after the first failed check (already reported).
  bool Run() {
    // The loop stops at the first failure, whether it comes from a check or from an exception
    // thrown by the container. CheckAll runs after every step, so a fault is reported at the step
    // that caused it.
    for (FStep = 0; FStep < FSteps && !FFailed; ++FStep) {
      try {
        DoStep();
      } catch (const std::exception& E) {
        Fail(std::string("unexpected error: ") + E.what());
      }
      if (!FFailed) CheckAll();
    }
    return !FFailed;
  }

private:
  static T MakeValue(std::uint32_t V) {
    if constexpr (std::is_same_v<T, Counted>)
      return Counted(static_cast<std::int32_t>(V));
    else
      return rt::ToDecimal(V);  // "10" and "11" sort before "2": byte order
  }

  // Uniform in [0, Bound - 1]. Bound must be at least 1, which is why callers return early on
  // empty containers before drawing an index.
  std::uint32_t Below(std::uint64_t Bound) {
    return static_cast<std::uint32_t>(std::uniform_int_distribution<std::uint64_t>(0, Bound - 1)(FRng));
  }
  const T& AnyValue() { return FPool[Below(kValues)]; }
  TSlot& AnySlot() { return FSlots[Below(kContainers)]; }

  // Only the first failure is reported. It carries the seed, step and operation name needed to
  // replay the run.
  void Fail(const std::string& What) {
    if (FFailed) return;
    FFailed = true;
    ADD_FAILURE() << "seed " << FSeed << ", step " << FStep << " (" << FOp << "): " << What;
  }
  void Expect(bool Condition, const char* What) {
    if (!Condition) Fail(What);
  }
  void ExpectSame(const T& Got, const T& Want, const char* What) {
    if (!Utils::Equals(Got, Want)) Fail(std::string(What) + ": got " + Kind::Show(Got) + ", want " + Kind::Show(Want));
  }

  static std::uint32_t Length(const TSlot& S) { return static_cast<std::uint32_t>(S.Values.size()); }
  // Counts the slots holding a block in S's group, S included; slots without a block are ignored
  // even if their Group is stale.
  std::size_t GroupSize(const TSlot& S) const {
    return static_cast<std::size_t>(std::count_if(FSlots.begin(), FSlots.end(), [&](const TSlot& O) {
      return O.Capacity != kNoBlock && O.Group == S.Group;
    }));
  }
  bool Shared(const TSlot& S) const { return S.Capacity != kNoBlock && GroupSize(S) > 1; }

  // The container now holds a block of its own (after un-sharing, growing,
  // or a first allocation).
  void Private(TSlot& S, std::int64_t Capacity) {
    S.Capacity = Capacity;
    S.Group = ++FLastGroup;
  }
  // Growth rule: the old capacity plus a quarter plus one, or MinCapacity.
  static std::int64_t Grown(std::int64_t Capacity, std::int64_t MinCapacity) {
    const std::int64_t Old = Capacity == kNoBlock ? 0 : Capacity;
    return std::max(Old + Old / 4 + 1, MinCapacity);
  }

  // One draw in 24 picks the operation. Pushes take cases 0..2 and the default cases 22 and 23, so
  // containers tend to grow until kLongest turns those pushes into pops. Case 3 pops, or pushes
  // when the container is empty.
  void DoStep() {
    TSlot& S = AnySlot();
    const std::uint32_t L = Length(S);
    const bool TooLong = L >= kLongest;
    switch (Below(24)) {
      case 0:
      case 1:
      case 2:
        if (TooLong) return DoPop(S);
        return DoPush(S);
      case 3:
        if (L == 0) return DoPush(S);
        return DoPop(S);
      case 4: return DoRead(S);
      case 5: return DoWrite(S);
      case 6: return DoClear(S);
      case 7:
      case 8: return DoAssign(S, AnySlot());
      case 9: return DoHandOver(S);
      case 10: return DoSetLength(S);
      case 11: return DoReserve(S);
      case 12: return DoSqueeze(S);
      case 13:
        if (TooLong) return DoRemoveAt(S);
        return DoInsertAt(S);
      case 14: return DoRemoveAt(S);
      case 15: return DoRemoveShiftLeftInsert(S);
      case 16: return DoRemoveByValue(S);
      case 17: return DoReplace(S);
      case 18: return DoContains(S);
      case 19: return DoSort(S);
      case 20: return DoShuffle(S);
      case 21: return DoWalk(S);
      default: return DoPush(S);
    }
  }

  // The last index holding V, or -1.
  std::int64_t LastIndexOf(const TSlot& S, const T& V) const {
    for (std::size_t I = S.Values.size(); I-- > 0;)
      if (Utils::Equals(S.Values[I], V)) return static_cast<std::int64_t>(I);
    return -1;
  }

  void DoPush(TSlot& S) {
    FOp = "Push";
    DoPushValue(S, AnyValue());
  }

  // Expected capacity after a push. With no block, the push creates a block of capacity 1. With
  // room in a shared block, the container copies into its own block of the same capacity. With
  // room in an unshared block, the block is kept. When the block is full, the container grows by
  // the rule, for example from 4 to 6. Sharing is read before the push, because the push itself
  // may unshare the block.
  void DoPushValue(TSlot& S, const T& V) {
    const std::uint32_t L = Length(S);
    const void* Before = PlasticArrayAccess::Block(S.A);
    const bool WasShared = Shared(S);
    S.A.Push(V);
    if (S.Capacity == kNoBlock) {
      Private(S, 1);
    } else if (S.Capacity > L) {
      if (WasShared) Private(S, S.Capacity);
      else Expect(PlasticArrayAccess::Block(S.A) == Before, "a push into room kept the block");
    } else {
      Private(S, Grown(S.Capacity, L + 1));
    }
    S.Values.push_back(V);
  }

  // Both Pop overloads are used. Popping from a shared block gives the container its own block of
  // the same capacity.
  void DoPop(TSlot& S) {
    FOp = "Pop";
    if (S.Values.empty()) return;
    T Got;
    if (Below(2)) S.A.Pop(Got);
    else Got = S.A.Pop();
    ExpectSame(Got, S.Values.back(), "popped");
    S.Values.pop_back();
    if (Shared(S)) Private(S, S.Capacity);
  }

  // Both GetItem overloads, GetLast and both emptiness getters are checked against the model.
  void DoRead(TSlot& S) {
    FOp = "GetItem/GetLast";
    if (S.Values.empty()) return;
    const std::uint32_t I = Below(S.Values.size());
    T Got;
    S.A.GetItem(I, Got);
    ExpectSame(Got, S.Values[I], "GetItem(Index, Result)");
    ExpectSame(S.A.GetItem(I), S.Values[I], "GetItem(Index)");
    ExpectSame(S.A.GetLast(), S.Values.back(), "GetLast");
    Expect(S.A.GetIsNotEmpty() && !S.A.GetIsEmpty(), "IsNotEmpty");
  }

  // Any write to a shared block moves the writer to its own block of the same capacity.
  void DoWrite(TSlot& S) {
    if (S.Values.empty()) return;
    const T& V = AnyValue();
    if (Below(2)) {
      FOp = "SetItem";
      const std::uint32_t I = Below(S.Values.size());
      S.A.SetItem(I, V);
      S.Values[I] = V;
    } else {
      FOp = "SetLast";
      S.A.SetLast(V);
      S.Values.back() = V;
    }
    if (Shared(S)) Private(S, S.Capacity);
  }

  // On a non-empty shared block, Empty moves the container to its own block of the same capacity,
  // and Reset leaves it with no block. An unshared block, or an already empty container, keeps its
  // model capacity.
  void DoClear(TSlot& S) {
    const bool WasShared = Shared(S);
    if (Below(2)) {
      FOp = "Empty";
      S.A.Empty();
      if (!S.Values.empty() && WasShared) Private(S, S.Capacity);
    } else {
      FOp = "Reset";
      S.A.Reset();
      if (!S.Values.empty() && WasShared) S.Capacity = kNoBlock;
    }
    S.Values.clear();
  }

  // After assignment Dst joins Src's group and must share Src's block. Self-assignment returns
  // before the model is touched, so nothing may change. Dst and Src may be the same slot.
  void DoAssign(TSlot& Dst, TSlot& Src) {
    switch (Below(3)) {
      case 0:
        FOp = "assignment";
        Dst.A = Src.A;
        break;
      case 1: {
        FOp = "copy construction, then assignment";
        const Array Duplicate(Src.A);
        Dst.A = Duplicate;
        break;
      }
      default:
        FOp = "self-assignment";
        Dst.A = *&Dst.A;
        return;
    }
    Dst.Values = Src.Values;
    Dst.Capacity = Src.Capacity;
    Dst.Group = Src.Group;
  }

  // One hand-over in three is Copy, which must leave the container's block in place. The rest are
  // Distill, which empties the container and leaves it with no block. An empty container distills
  // to a length-0 plain array and keeps whatever block it had.
  void DoHandOver(TSlot& S) {
    THanded& H = FHanded[Below(kHanded)];
    if (Below(3) == 0) {
      FOp = "Copy";
      const void* Block = PlasticArrayAccess::Block(S.A);
      if (Below(2)) S.A.Copy(H.Plain);
      else H.Plain = S.A.Copy();
      Expect(PlasticArrayAccess::Block(S.A) == Block, "Copy keeps the block");
      H.Values = S.Values;
      return;
    }
    FOp = "Distill";
    H.Plain.Release();
    H.Values.clear();
    if (S.Values.empty()) {
      Expect(S.A.Distill().Length() == 0, "Distill of an empty container");
      return;
    }
    // Distill hands over without copying only when the block is exactly full and unshared. The
    // plain array's data then starts 16 bytes into the block, past its header, and the heap byte
    // count is unchanged.
    const bool ZeroCopy = S.Capacity == Length(S) && !Shared(S);
    const char* Block = static_cast<const char*>(PlasticArrayAccess::Block(S.A));
    const std::uint64_t Bytes = HeapBytesInUse();
    if (Below(2)) S.A.Distill(H.Plain);
    else H.Plain = S.A.Distill();
    if (ZeroCopy) {
      Expect(static_cast<const void*>(H.Plain.Data()) == Block + 16, "an exactly full block is handed over");
      Expect(HeapBytesInUse() == Bytes, "the hand-over allocates nothing");
    }
    H.Values = S.Values;
    S.Values.clear();
    S.Capacity = kNoBlock;
  }

  void DoSetLength(TSlot& S) {
    FOp = "SetFilledLength";
    const std::uint32_t L = Length(S);
    // The new length is 0 one time in three, otherwise in 0..kLongest + 7, so it can also go past
    // kLongest.
    const std::uint32_t N = Below(3) == 0 ? 0 : Below(kLongest + 8);
    S.A.SetFilledLength(N);
    // Setting the current length changes nothing, even on a shared block.
    if (N == L || (N == 0 && L == 0)) return;
    // Without a block, the capacity becomes exactly N. Past the capacity, the growth rule applies,
    // for example max(6 + 1 + 1, 12) = 12. Within the capacity, a shared block is copied at the
    // same capacity and an unshared one is kept.
    if (S.Capacity == kNoBlock) Private(S, N);
    else if (N > S.Capacity) Private(S, Grown(S.Capacity, N));
    else if (Shared(S)) Private(S, S.Capacity);
    S.Values.resize(N);  // new slots are initialised: the element's default value
  }

  // Prepare is always asked for at least max(L, 1) and GrowFor for at least 1, which keeps both
  // inside their preconditions. Prepare sets the capacity exactly to N only when N exceeds it.
  // GrowFor uses the growth rule only when L + N exceeds it, for example L 5, capacity 6, N 2
  // gives 8. Otherwise neither changes anything, even on a shared block.
  void DoReserve(TSlot& S) {
    const std::uint32_t L = Length(S);
    if (Below(2)) {
      FOp = "Prepare";
      const std::uint32_t N = std::max<std::uint32_t>(L, 1) + Below(40);
      S.A.Prepare(N);
      if (S.Capacity == kNoBlock || N > S.Capacity) Private(S, N);
    } else {
      FOp = "GrowFor";
      const std::uint32_t N = 1 + Below(40);
      S.A.GrowFor(N);
      if (S.Capacity == kNoBlock || L + N > S.Capacity) Private(S, Grown(S.Capacity, L + N));
    }
  }

  // The expected capacity becomes the length unless the block already fits or there is none. An
  // empty container keeps a header-only block of capacity 0.
  void DoSqueeze(TSlot& S) {
    FOp = "Squeeze";
    S.A.Squeeze();
    if (S.Capacity != kNoBlock && S.Capacity != Length(S)) Private(S, Length(S));
  }

  void DoInsertAt(TSlot& S) {
    FOp = "InsertAt";
    const std::uint32_t L = Length(S);
    const T& V = AnyValue();
    // Without a block any index appends.
    const std::uint32_t I = S.Capacity == kNoBlock ? Below(8) : Below(L + 1);
    // Read before the insert, which may unshare the block. The model inserts at min(I, L),
    // matching the append that happens when there is no block.
    const bool WasShared = Shared(S);
    S.A.InsertAt(I, V);
    if (S.Capacity == kNoBlock) Private(S, 1);
    else if (L + 1 > S.Capacity) Private(S, Grown(S.Capacity, L + 1));
    else if (WasShared) Private(S, S.Capacity);
    S.Values.insert(S.Values.begin() + std::min(I, L), V);
  }

  void DoRemoveAt(TSlot& S) {
    FOp = "RemoveAt";
    if (S.Values.empty()) return;
    const std::uint32_t I = Below(S.Values.size());
    S.A.RemoveAt(I);
    S.Values.erase(S.Values.begin() + I);
    if (Shared(S)) Private(S, S.Capacity);
  }

  // Remove is never past Insert. The model erases first, then inserts. For example, [a, b, c] with
  // Remove 0 and Insert 2 becomes [b, c, V].
  void DoRemoveShiftLeftInsert(TSlot& S) {
    FOp = "RemoveShiftLeftInsert";
    if (S.Values.empty()) return;
    const std::uint32_t Insert = Below(S.Values.size());
    const std::uint32_t Remove = Below(Insert + 1);
    const T& V = AnyValue();
    S.A.RemoveShiftLeftInsert(Remove, Insert, V);
    S.Values.erase(S.Values.begin() + Remove);
    S.Values.insert(S.Values.begin() + Insert, V);
    if (Shared(S)) Private(S, S.Capacity);
  }

  void DoRemoveByValue(TSlot& S) {
    const T& V = AnyValue();
    const std::int64_t Last = LastIndexOf(S, V);
    const bool WasShared = Shared(S);
    switch (Below(3)) {
      case 0:
        FOp = "Remove";
        S.A.Remove(V);
        if (Last >= 0) S.Values.erase(S.Values.begin() + Last);
        break;
      case 1:
        FOp = "RemoveAll";
        S.A.RemoveAll(V);
        std::erase_if(S.Values, [&](const T& E) { return Utils::Equals(E, V); });
        break;
      default:
        FOp = "RemoveAllTrailing";
        // When the last element is not V, RemoveAllTrailing must change nothing, so the model and
        // the sharing stay as they are.
        if (Last + 1 != static_cast<std::int64_t>(Length(S))) return S.A.RemoveAllTrailing(V);  // no match at the end
        S.A.RemoveAllTrailing(V);
        while (!S.Values.empty() && Utils::Equals(S.Values.back(), V)) S.Values.pop_back();
        break;
    }
    // Only a removal that found a match unshares a shared block.
    if (Last >= 0 && WasShared) Private(S, S.Capacity);
  }

  void DoReplace(TSlot& S) {
    FOp = "Replace";
    const T& V = AnyValue();
    const T& NewValue = AnyValue();
    const std::int64_t Last = LastIndexOf(S, V);
    const bool WasShared = Shared(S);
    // Replace changes only the last match; with no match, the container and the sharing must stay
    // as they are.
    S.A.Replace(V, NewValue);
    if (Last < 0) return;
    S.Values[static_cast<std::size_t>(Last)] = NewValue;
    if (WasShared) Private(S, S.Capacity);
  }

  void DoContains(TSlot& S) {
    FOp = "Contains";
    const T& V = AnyValue();
    const std::int64_t Last = LastIndexOf(S, V);
    Expect(S.A.Contains(V) == (Last >= 0), "Contains(Value)");
    std::uint32_t Index = 0;
    Expect(S.A.Contains(V, Index) == (Last >= 0), "Contains(Value, IndexResult)");
    // An absent value leaves Index at the largest 32-bit value.
    Expect(Index == (Last >= 0 ? static_cast<std::uint32_t>(Last) : 4294967295u), "IndexResult");
  }

  // Returns -1, 0 or 1; GreaterThan's bool converts to 1 or 0.
  static std::int32_t Ascending(const T& A, const T& B) { return Utils::LessThan(A, B) ? -1 : Utils::GreaterThan(A, B); }
  static std::int32_t Descending(const T& A, const T& B) { return -Ascending(A, B); }

  void DoSort(TSlot& S) {
    const std::uint32_t L = Length(S);
    const bool WasShared = Shared(S);
    const auto Less = [](const T& A, const T& B) { return Utils::LessThan(A, B); };
    switch (Below(4)) {
      case 0:
        FOp = "Sort()";
        S.A.Sort();
        std::sort(S.Values.begin(), S.Values.end(), Less);
        if (L >= 2) CheckFind(S);
        break;
      case 1:
        FOp = "Sort(CompareFunc)";
        S.A.Sort(Descending);
        std::sort(S.Values.begin(), S.Values.end(), [](const T& A, const T& B) { return Descending(A, B) < 0; });
        break;
      default: {
        if (L < 2) return;
        // R is in 1..L - 1 and Left in 0..R - 1, so the inclusive range Left..R always covers at
        // least two elements. The model sorts [Left, R + 1).
        const std::uint32_t R = 1 + Below(L - 1);
        const std::uint32_t Left = Below(R);
        const auto First = S.Values.begin() + Left, Last = S.Values.begin() + R + 1;
        if (Below(2)) {
          FOp = "SortSubrange(L, R)";
          S.A.SortSubrange(static_cast<std::int32_t>(Left), static_cast<std::int32_t>(R));
          std::sort(First, Last, Less);
        } else {
          FOp = "SortSubrange(L, R, CompareFunc)";
          S.A.SortSubrange(static_cast<std::int32_t>(Left), static_cast<std::int32_t>(R), Ascending);
          std::sort(First, Last, Less);
        }
      }
    }
    // Equal elements are indistinguishable, so the sorted model is exact.
    if (L >= 2 && WasShared) Private(S, S.Capacity);
  }

  // Find on ascending contents: a present value is found; any result is an index.
  void CheckFind(TSlot& S) {
    FOp = "Find";
    const T& V = AnyValue();
    const std::uint32_t Index = S.A.Find(V);
    if (Index >= S.Values.size()) return Fail("Find returned " + std::to_string(Index));
    if (LastIndexOf(S, V) >= 0) ExpectSame(S.Values[Index], V, "Find of a present value");
  }

  void DoShuffle(TSlot& S) {
    FOp = "Shuffle";
    S.A.Shuffle();
    if (S.Values.empty()) return;
    // Even a one-element shuffle moves a shared container to its own block.
    if (Shared(S)) Private(S, S.Capacity);
    // A permutation of what it held; the model takes the new order.
    Model Got;
    for (std::uint32_t I = 0; I < Length(S); ++I) Got.push_back(S.A.GetItem(I));
    const auto Less = [](const T& A, const T& B) { return Utils::LessThan(A, B); };
    Model Want = S.Values, Sorted = Got;
    std::sort(Want.begin(), Want.end(), Less);
    std::sort(Sorted.begin(), Sorted.end(), Less);
    for (std::size_t I = 0; I < Want.size() && !FFailed; ++I) ExpectSame(Sorted[I], Want[I], "shuffled element");
    S.Values = Got;
  }

  void DoWalk(TSlot& S) {
    Model Seen;
    switch (Below(4)) {
      case 0:
        FOp = "range-for";
        for (const T& V : S.A) Seen.push_back(V);
        break;
      case 1: {
        FOp = "read-only view";
        const typename Array::TReadOnlyView View = S.A.GetReadOnlyView();
        for (const T& V : View) Seen.push_back(V);
        Expect(View.GetFilledLength() == Length(S), "view length");
        if (!S.Values.empty()) ExpectSame(View.GetLast(), S.Values.back(), "view GetLast");
        break;
      }
      case 2: {
        FOp = "Without";
        const T& Filter = AnyValue();
        for (const T& V : S.A.Without(Filter)) Seen.push_back(V);
        Model Want;
        std::copy_if(S.Values.begin(), S.Values.end(), std::back_inserter(Want),
                     [&](const T& V) { return !Utils::Equals(V, Filter); });
        return ExpectWalk(Seen, Want);
      }
      default: {
        // A walk sees what is pushed during it: every item is pushed once more.
        FOp = "walk that pushes";
        const std::uint32_t L = Length(S);
        // Each of the first L items seen is pushed again, and the enumerator also visits those
        // pushes, so the walk sees 2L items. The bound keeps 2L within kLongest.
        if (L == 0 || 2 * L > kLongest) return;
        for (typename Array::TEnumerator E = S.A.GetEnumerator(); E.MoveNext();) {
          Seen.push_back(E.Current());
          if (Seen.size() <= L) DoPushValue(S, Seen.back());
        }
        FOp = "walk that pushes";
        break;
      }
    }
    ExpectWalk(Seen, S.Values);
  }

  // Compares the walked items with the expected sequence in order, failing first on a count
  // mismatch.
  void ExpectWalk(const Model& Seen, const Model& Want) {
    if (Seen.size() != Want.size()) return Fail("walked " + std::to_string(Seen.size()) + " items");
    for (std::size_t I = 0; I < Want.size() && !FFailed; ++I) ExpectSame(Seen[I], Want[I], "walked item");
  }

  // Checks every slot, then that each handed-out array holds exactly its recorded values, then the
  // element lifetime counter.
  void CheckAll() {
    for (std::size_t I = 0; I < kContainers && !FFailed; ++I) CheckSlot(FSlots[I]);
    for (const THanded& H : FHanded) {
      if (FFailed) return;
      Expect(H.Plain.Length() == static_cast<std::int64_t>(H.Values.size()), "handed-out length");
      for (std::size_t I = 0; I < H.Values.size() && !FFailed; ++I)
        ExpectSame(H.Plain.Data()[I], H.Values[I], "handed-out element");
    }
    Expect(Kind::Violations() == 0, "an element was used outside its lifetime");
  }

  // A missing or extra block is caught before capacity, and a model with no block expects capacity
  // 0. For a block, every other slot with a block must share it exactly when it has the same
  // Group. The reference count must equal the group's size.
  void CheckSlot(const TSlot& S) {
    const Array& A = S.A;
    if (A.GetFilledLength() != S.Values.size()) {
      return Fail("length " + std::to_string(A.GetFilledLength()) + ", want " + std::to_string(S.Values.size()));
    }
    Expect(A.GetIsEmpty() == S.Values.empty(), "IsEmpty");
    const void* Block = PlasticArrayAccess::Block(A);
    if ((Block != nullptr) != (S.Capacity != kNoBlock)) return Fail(Block ? "a block, want none" : "no block");
    if (PlasticArrayAccess::Capacity(A) != std::max<std::int64_t>(S.Capacity, 0)) {
      return Fail("capacity " + std::to_string(PlasticArrayAccess::Capacity(A)) + ", want " +
                  std::to_string(S.Capacity));
    }
    if (Block) {
      for (const TSlot& O : FSlots) {
        if (O.Capacity == kNoBlock) continue;
        if ((PlasticArrayAccess::Block(O.A) == Block) != (O.Group == S.Group))
          return Fail(O.Group == S.Group ? "a block that should be shared is not" : "a block is shared wrongly");
      }
      Expect(PlasticArrayAccess::RefCount(A) == static_cast<std::int64_t>(GroupSize(S)), "reference count");
    }
    for (std::uint32_t I = 0; I < S.Values.size() && !FFailed; ++I)
      ExpectSame(A.GetItem(I), S.Values[I], "element");
  }

  const std::uint64_t FSeed;
  const std::uint64_t FSteps;
  std::mt19937_64 FRng;
  std::uint64_t FStep = 0;
  // The name of the current operation, shown in failure messages.
  const char* FOp = "";
  bool FFailed = false;
  // The source of fresh group ids for Private.
  std::uint64_t FLastGroup = 0;
  Model FPool;
  std::array<TSlot, kContainers> FSlots;
  std::array<THanded, kHanded> FHanded;
};

// Each seed gets a fresh run, which is destroyed before the checks. Live elements and heap bytes
// must then return to their values from before the seed, which catches leaks. The loop stops after
// the first failing seed, whose failure is already reported.
template <class Kind>
void RunSeeds() {
  for (std::uint64_t Seed : kSeeds) {
    const std::int64_t Live = Kind::Live();
    const std::uint64_t Bytes = HeapBytesInUse();
    {
      TModelRun<Kind> Run(Seed, kStepsPerSeed);
      if (!Run.Run()) return;
    }
    EXPECT_EQ(Kind::Live(), Live) << "live elements after seed " << Seed;
    EXPECT_EQ(HeapBytesInUse(), Bytes) << "heap bytes after seed " << Seed;
  }
}

TEST(PlasticArrayModelTest, CountedElements) { RunSeeds<CountedKind>(); }

TEST(PlasticArrayModelTest, ByteStrings) { RunSeeds<StringKind>(); }

}  // namespace

}  // namespace plasticarray::unittests

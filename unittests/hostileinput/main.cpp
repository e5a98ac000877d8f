// Hostile input to the platform layer and the container, one case a run:
// each ends as its check says (see CMakeLists.txt beside this file): it just
// works, or it is reported as a run-time error with status 217 after the
// clean-ups have run. Either way no counted element may be left live and the
// heap's report, which comes last, must be clean.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "plasticarray/arrayutils.h"
#include "plasticarray/bytestring.h"
#include "plasticarray/counted.h"
#include "plasticarray/genericutils.h"
#include "plasticarray/heap.h"
#include "plasticarray/plainarray.h"
#include "plasticarray/plasticarray.h"
#include "plasticarray/runtimeerror.h"
#include "plasticarray/selfassign.h"

namespace plasticarray::unittests {
namespace {

using TCountedArray = PlasticArray<Counted, CountedUtils>;
using TInts = PlasticArray<std::int32_t, DefaultNumericUtils<std::int32_t>>;

// Runs after the cases and their clean-ups, before the heap's report.
struct TLiveCheck {
  ~TLiveCheck() {
    if (Counted::Live != 0 || Counted::Violations != 0)
      std::fprintf(stderr, "hostile input: %lld counted elements live, %lld misuses\n",
                   static_cast<long long>(Counted::Live), static_cast<long long>(Counted::Violations));
  }
} GLiveCheck;

bool GFailed = false;

// A case that must just work checks its result; a failed check spoils the
// report that its test expects.
void Expect(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "hostile input: expected %s\n", What);
  GFailed = true;
}

constexpr std::int64_t kWrapsAt8Bytes = (std::int64_t{1} << 61) + 1;  // 8 * this wraps past 2^64

// ---- Assignment from itself, or from a value its own block owns ----------

void PlainAssignSelf() {
  rt::PlainArray<Counted> A;
  A.SetLength(3);
  for (std::int32_t I = 0; I < 3; ++I) A[I] = Counted(I + 1);
  AssignToItself(A);
  Expect(A.Length() == 3 && A[0].Get() == 1 && A[2].Get() == 3, "A = A to keep {1, 2, 3}");
}

// An element that holds plain arrays of its own kind.
struct TNode {
  std::vector<rt::PlainArray<TNode>> Kids;
  Counted Value;
};

void PlainAssignOwned() {
  rt::PlainArray<TNode> A;
  A.SetLength(1);
  A[0].Kids.resize(1);
  A[0].Kids[0].SetLength(2);
  A[0].Kids[0][0].Value = Counted(7);
  A[0].Kids[0][1].Value = Counted(8);
  // The source dies with A's old block, which the assignment releases.
  A = A[0].Kids[0];
  Expect(A.Length() == 2 && A[0].Value.Get() == 7 && A[1].Value.Get() == 8,
         "A = A[0].Kids[0] to keep the kids {7, 8}");
}

struct TByLength {
  using TPlain = rt::PlainArray<std::int32_t>;
  static bool Equals(const TPlain& A, const TPlain& B) { return A.Length() == B.Length(); }
  static bool LessThan(const TPlain& A, const TPlain& B) { return A.Length() < B.Length(); }
  static bool GreaterThan(const TPlain& A, const TPlain& B) { return A.Length() > B.Length(); }
  static std::int64_t Compare(const TPlain& A, const TPlain& B) { return A.Length() - B.Length(); }
};

void SortPlainArraysByLength() {
  // The partition assigns a slot to itself where its scans meet.
  PlasticArray<rt::PlainArray<std::int32_t>, TByLength> A;
  for (std::int64_t Length : {3, 1, 5, 2, 4, 1, 5}) {
    rt::PlainArray<std::int32_t> P;
    P.SetLength(Length);
    A.Push(P);
  }
  A.Sort();
  std::vector<std::int64_t> Lengths;
  for (std::uint32_t I = 0; I < A.GetFilledLength(); ++I) Lengths.push_back(A.GetItem(I).Length());
  Expect(Lengths == std::vector<std::int64_t>{1, 1, 2, 3, 4, 5, 5}, "the lengths sorted to 1 1 2 3 4 5 5");
}

// ---- Byte counts that cannot be represented ----------------------------

void ByteStringLengthMax() {
  rt::ByteString S("x");
  S.SetLength(std::numeric_limits<std::size_t>::max());
}

void ByteStringLengthMaxLess16() {
  rt::ByteString S("x");
  S.SetLength(std::numeric_limits<std::size_t>::max() - 16);
}

void ByteStringUnfilledMax() {
  const rt::ByteString S = rt::detail::Unfilled(std::numeric_limits<std::size_t>::max());
}

void PlainLengthWraps() {
  rt::PlainArray<long long> A;
  A.SetLength(kWrapsAt8Bytes);
}

void PlainLengthMaxAfterThree() {
  rt::PlainArray<long long> A;
  A.SetLength(3);
  A.SetLength(std::numeric_limits<std::int64_t>::max());
}

void PlainCopiesWrap() {
  const long long Source[1] = {1};
  rt::PlainArray<long long> A;
  A.AssignCopies(Source, kWrapsAt8Bytes);
}

void PlainCopiesNegative() {
  const long long Source[1] = {1};
  rt::PlainArray<long long> A;
  A.AssignCopies(Source, -1);
}

struct THuge {
  unsigned char Bytes[std::uint64_t{1} << 33];
};
struct THugeUtils {
  static bool Equals(const THuge&, const THuge&) { return true; }
  static bool LessThan(const THuge&, const THuge&) { return false; }
  static bool GreaterThan(const THuge&, const THuge&) { return false; }
  static std::int64_t Compare(const THuge&, const THuge&) { return 0; }
};

void HugeElementsWrap() {
  // 2^31 slots of 8 GiB: the block's byte count wraps to 16.
  PlasticArray<THuge, THugeUtils> A;
  A.SetFilledLength(std::uint32_t{1} << 31);
}

// ---- Null references ------------------------------------------------------

void SortByNull() {
  TInts A;
  for (std::int32_t V : {3, 1, 2}) A.Push(V);
  A.Sort(nullptr);
}

void SortSubrangeByNull() {
  TInts A;
  for (std::int32_t V : {3, 1, 2}) A.Push(V);
  A.SortSubrange(0, 2, nullptr);
}

void SearchByNull() {
  std::int64_t (*Evaluate)(std::int32_t) = nullptr;
  BinarySearch(0, 10, TSearchEvaluationFunc(Evaluate));
}

void SearchByNullPointer() {
  std::int64_t (*Evaluate)(std::int32_t) = nullptr;
  BinarySearch(0, 10, Evaluate);
}

void NullCStrings() {
  const char* const Null = nullptr;
  rt::ByteString S(Null);
  Expect(S.IsEmpty(), "a null C string to make the empty string");
  S = "ab";
  S += nullptr;
  S += Null;
  Expect(S.View() == "ab", "appending a null C string to change nothing");
  Expect((S + Null).View() == "ab", "S + a null C string to be S");
}

void ReleaseNull() { HeapRelease(nullptr); }

// ---- Exceptions of other code ----------------------------------------------

// Its Copy fails with another library's exception once armed.
struct TFragile {
  static inline bool Armed = false;
  Counted Value;
  TFragile& operator=(const TFragile& Src) {
    if (Armed) throw std::runtime_error("element copy failed");
    Value = Src.Value;
    return *this;
  }
};
struct TFragileUtils {
  static bool Equals(const TFragile& A, const TFragile& B) { return CountedUtils::Equals(A.Value, B.Value); }
  static bool LessThan(const TFragile& A, const TFragile& B) { return CountedUtils::LessThan(A.Value, B.Value); }
  static bool GreaterThan(const TFragile& A, const TFragile& B) {
    return CountedUtils::GreaterThan(A.Value, B.Value);
  }
  static std::int64_t Compare(const TFragile& A, const TFragile& B) {
    return CountedUtils::Compare(A.Value, B.Value);
  }
};

void ForeignFromElementCopy() {
  PlasticArray<TFragile, TFragileUtils> A;
  A.Push(TFragile{});
  A.Push(TFragile{});
  PlasticArray<TFragile, TFragileUtils> B = A;
  TFragile::Armed = true;
  B.SetItem(0, TFragile{});  // the un-sharing copy fails
}

void ForeignFromCompare() {
  TCountedArray A;
  for (std::int32_t V : {3, 1, 2}) A.Push(Counted(V));
  A.Sort([](const Counted&, const Counted&) -> std::int32_t { throw std::runtime_error("compare failed"); });
}

void ForeignNotAStdException() {
  TCountedArray A;
  A.Push(Counted(1));
  throw 42;
}

[[noreturn]] void ThrowRuntimeError() { throw std::runtime_error("escaped a noexcept function"); }

void ForeignInTerminate() noexcept { ThrowRuntimeError(); }

struct TCase {
  const char* Name;
  void (*Run)();
  // Cases that end in std::terminate unwind nothing, so nothing of the
  // heap may be held there.
  bool Unwinds = true;
};

const TCase kCases[] = {
    {"plain_assign_self", PlainAssignSelf},
    {"plain_assign_owned", PlainAssignOwned},
    {"sort_plain_arrays_by_length", SortPlainArraysByLength},
    {"bytestring_length_max", ByteStringLengthMax},
    {"bytestring_length_max_less_16", ByteStringLengthMaxLess16},
    {"bytestring_unfilled_max", ByteStringUnfilledMax},
    {"plain_length_wraps", PlainLengthWraps},
    {"plain_length_max_after_three", PlainLengthMaxAfterThree},
    {"plain_copies_wrap", PlainCopiesWrap},
    {"plain_copies_negative", PlainCopiesNegative},
    {"huge_elements_wrap", HugeElementsWrap},
    {"sort_by_null", SortByNull},
    {"sort_subrange_by_null", SortSubrangeByNull},
    {"search_by_null", SearchByNull},
    {"search_by_null_pointer", SearchByNullPointer},
    {"null_c_strings", NullCStrings},
    {"release_null", ReleaseNull},
    {"foreign_from_element_copy", ForeignFromElementCopy},
    {"foreign_from_compare", ForeignFromCompare},
    {"foreign_not_a_std_exception", ForeignNotAStdException},
    {"foreign_in_terminate", ForeignInTerminate, false},
};

}  // namespace
}  // namespace plasticarray::unittests

int main(int argc, char** argv) {
  using namespace plasticarray::unittests;
  const TCase* Case = nullptr;
  for (const TCase& C : kCases)
    if (argc == 2 && std::strcmp(argv[1], C.Name) == 0) Case = &C;
  if (!Case) {
    std::fputs("usage: hostile_input CASE\n", stderr);
    return 2;
  }
  const int Status = plasticarray::rt::RunGuarded([Case] {
    // Holds a block and a counted element while the case runs, so that
    // a case that raises must unwind through its clean-up.
    TCountedArray Bystander;
    if (Case->Unwinds) Bystander.Push(Counted(1));
    Case->Run();
  });
  return GFailed ? 1 : Status;
}

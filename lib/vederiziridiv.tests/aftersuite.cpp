// The checks that the start-up runs after the 49 named tests. Their failures
// are assertions, except the canary leak, which writes a line of its own.

#include "plasticarray/aftersuite.h"

#include <cstdio>
#include <cstdlib>

#include "plasticarray/bytestring.h"
#include "plasticarray/heap.h"
#include "plasticarray/selftests.h"
#include "plasticarray/testpolicies.h"

namespace plasticarray::selftests {

void ReportCanaryLeak(std::int32_t LiveCount) {
  rt::ByteString Line = "FAIL: Distill fast-path leak: ";
  Line += rt::ToDecimal(LiveCount);
  Line += " managed element(s) not ";
  Line += "finalized. Distill decremented FData^.FUsedSize in the shared block ";
  Line += "before DecRefCount ran, so DecRefCount's cleanup loop skipped them.";
  Line += "\n";
  std::fwrite(Line.Data(), 1, Line.Length(), stdout);
  std::fflush(stdout);
  std::exit(1);
}

// The zero-copy hand-over yields the whole contents.
void RunMoreTests() {
  TNumericIntArray A;
  TNumericIntArray::TArray B;
  A.Prepare(4);
  for (std::int32_t Value = 0; Value <= 3; ++Value) A.Push(Value);
  A.Distill(B);
  rt::Assert(B.Length() == 4);
  B.Release();
}

void TestDistillLeak() { CheckDistillLeak<TCanaryArray>(); }

// 1000 zero-copy hand-overs release every byte they hand over.
void TestDistillLeak2() {
  TNumericIntArray Arr;
  TNumericIntArray::TArray Output;
  const std::uint64_t HeapBefore = HeapBytesInUse();
  for (std::int32_t I = 1; I <= 1000; ++I) {
    Arr.Prepare(4);
    for (std::int32_t Value = 1; Value <= 4; ++Value) Arr.Push(Value);
    Arr.Distill(Output);  // releases the previous pass's array first
    rt::Assert(Output.Length() == 4);
  }
  Output.Release();
  const std::uint64_t HeapAfter = HeapBytesInUse();
  if (HeapAfter != HeapBefore) [[unlikely]] {
    rt::ByteString Msg = "Distill fast-path leak: ";
    Msg += rt::ToDecimal(static_cast<std::int64_t>(HeapAfter - HeapBefore));
    Msg += " bytes unreleased";
    rt::RaiseAssertion(Msg.View(), rt::SourceLocation::Current());
  }
}

}  // namespace plasticarray::selftests

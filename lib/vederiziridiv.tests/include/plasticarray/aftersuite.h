#pragma once

// The canary leak check after the suite, over any container of TCanary
// (the suite runs it on TCanaryArray; the unit tests also on faulty
// variants, to see that it notices a leak).

#include <cstdint>

#include "plasticarray/lifecycle.h"
#include "plasticarray/runtimeerror.h"

namespace plasticarray::selftests {

// Writes the leak line to standard output and exits with status 1.
[[noreturn]] void ReportCanaryLeak(std::int32_t LiveCount);

// A hand-over from a shared block must leave no element unfinalised: the
// block's last holder still has to finalise the element it keeps.
template <class TContainer>
void CheckDistillLeak() {
  std::int32_t LiveCount = 0;  // declared first: no canary outlives it
  TContainer A;
  TContainer B;
  TCanary Probe;
  const TCanary Empty;
  typename TContainer::TArray Extracted;

  // Smoke test of the canary itself: assigning an untracked canary over a
  // tracked one releases its count.
  LiveCount = 1;
  Probe.FLive = &LiveCount;
  Probe = Empty;
  rt::Assert(LiveCount == 0, "TestDistillLeak smoke: TCanary Copy/Finalize is broken");

  LiveCount = 1;
  Probe.FLive = &LiveCount;
  A.Prepare(1);
  A.Push(Probe);  // LiveCount 2
  Probe = Empty;  // 1: only the element in A's block counts
  B = A;          // exactly full, but shared
  rt::Assert(B.GetFilledLength() == 1);
  A.Distill(Extracted);  // must copy: 2
  rt::Assert(Extracted.Length() == 1);
  Extracted.Release();  // 1
  B = TContainer();     // the block's last holder finalises its element: 0
  if (LiveCount != 0) ReportCanaryLeak(LiveCount);
}

}  // namespace plasticarray::selftests

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "plasticarray/aftersuite.h"
#include "plasticarray/heap.h"
#include "plasticarray/plasticarrayaccess.h"
#include "plasticarray/selftests.h"
#include "plasticarray/stdoutonly.h"

namespace plasticarray::unittests {

// Tests of the self-test suite itself.
using namespace selftests;

namespace {

using Block = TCanaryArray::TStructure;

Block* BlockOf(const TCanaryArray& A) {
  return const_cast<Block*>(static_cast<const Block*>(PlasticArrayAccess::Block(A)));
}

// Faulty hand-overs, for showing that the leak check notices them. Each
// fault applies to a shared, exactly full block, the one case the check
// builds; otherwise the container's own Distill runs.
bool SharedAndFull(const TCanaryArray& A) {
  const Block* B = BlockOf(A);
  return B && B->FReferenceCount > 1 && B->FUsedSize == B->GetAllocatedSize();
}

// Takes the zero-copy path although the block is shared.
struct ZeroCopyWhenShared : TCanaryArray {
  void Distill(TArray& Result) {
    if (!SharedAndFull(*this)) return TCanaryArray::Distill(Result);
    Block* B = BlockOf(*this);
    Result.Release();
    ++B->FReferenceCount;  // the count the result takes over
    Reset();               // this container gives up its own share
    --B->FUsedSize;
    Result.Adopt(B);
  }
};

// Copies correctly, but lowers the used size of the block it leaves shared.
struct ShrinksSharedBlock : TCanaryArray {
  void Distill(TArray& Result) {
    Block* B = SharedAndFull(*this) ? BlockOf(*this) : nullptr;
    TCanaryArray::Distill(Result);
    if (B) --B->FUsedSize;
  }
};

// Hands nothing out from a shared block.
struct DropsWhenShared : TCanaryArray {
  void Distill(TArray& Result) {
    if (!SharedAndFull(*this)) return TCanaryArray::Distill(Result);
    Result.Release();
    Reset();
  }
};

const std::string LeakLineOfOne =
    "FAIL: Distill fast-path leak: 1 managed element(s) not finalized. Distill decremented FData^.FUsedSize in the "
    "shared block before DecRefCount ran, so DecRefCount's cleanup loop skipped them.\n";

TEST(AfterSuiteTest, ChecksPassAndReleaseEverything) {
  const std::uint64_t Before = HeapBytesInUse();
  RunMoreTests();
  TestDistillLeak();
  TestDistillLeak2();
  EXPECT_EQ(HeapBytesInUse(), Before);
}

TEST(AfterSuiteDeathTest, ChecksPrintNothing) {
  EXPECT_EXIT(
      {
        MatchStandardOutputOnly();
        RunMoreTests();
        TestDistillLeak();
        TestDistillLeak2();
        std::exit(0);
      },
      testing::ExitedWithCode(0), testing::Eq(std::string()));
}

TEST(AfterSuiteDeathTest, ZeroCopyFromASharedBlockWritesTheLeakLine) {
  EXPECT_EXIT(
      {
        MatchStandardOutputOnly();
        CheckDistillLeak<ZeroCopyWhenShared>();
        std::exit(0);
      },
      testing::ExitedWithCode(1), testing::Eq(LeakLineOfOne));
}

TEST(AfterSuiteDeathTest, LoweringTheSharedUsedSizeWritesTheLeakLine) {
  EXPECT_EXIT(
      {
        MatchStandardOutputOnly();
        CheckDistillLeak<ShrinksSharedBlock>();
        std::exit(0);
      },
      testing::ExitedWithCode(1), testing::Eq(LeakLineOfOne));
}

TEST(AfterSuiteDeathTest, AWrongLengthIsAnAssertionWithNothingOnStandardOutput) {
  EXPECT_EXIT(
      {
        MatchStandardOutputOnly();
        std::exit(rt::RunGuarded([] { CheckDistillLeak<DropsWhenShared>(); }));
      },
      testing::ExitedWithCode(217), testing::Eq(std::string()));
  EXPECT_EXIT(std::exit(rt::RunGuarded([] { CheckDistillLeak<DropsWhenShared>(); })), testing::ExitedWithCode(217),
              "assertion failed \\(.*aftersuite\\.h:[0-9]+\\)");
}

TEST(AfterSuiteDeathTest, LeakLineKeepsTheSignOfTheCount) {
  EXPECT_EXIT(
      {
        MatchStandardOutputOnly();
        ReportCanaryLeak(-2);
      },
      testing::ExitedWithCode(1), "^FAIL: Distill fast-path leak: -2 managed element\\(s\\) not finalized\\. ");
}

}  // namespace

}  // namespace plasticarray::unittests

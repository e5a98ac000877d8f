/*
 * Defines the consumer project's own names declared in own.h. A call counter and a log length sit
 * in file-local globals. It also provides an assertion that exits with status 1, a separator join,
 * malloc-based allocation and a fixed RandomBelow.
 */
#include "own.h"

#include <cstdio>
#include <cstdlib>

namespace {
int GRunTestsCalls = 0;
int GLogLength = 0;
}  // namespace

void RunTests() {
  ++GRunTestsCalls;
  ResetLog();
}

int RunTestsCalls() { return GRunTestsCalls; }

void ResetLog() { GLogLength = 0; }

void AssertTrue(bool Condition, const char* Message) {
  if (Condition) return;
  std::fprintf(stderr, "consumer check failed: %s\n", Message);
  std::exit(1);
}

std::string Join(const std::vector<std::string>& Items, const std::string& Separator) {
  std::string Result;
  for (const std::string& Item : Items) {
    if (!Result.empty()) Result += Separator;
    Result += Item;
  }
  return Result;
}

void* HeapAllocate(std::uint64_t Size) { return std::malloc(Size); }

void HeapFree(void* Block) { std::free(Block); }

namespace rt {
// Always Bound / 2, so main's check expects 5 for a bound of 10.
std::uint32_t RandomBelow(std::uint32_t Bound) { return Bound / 2; }
}  // namespace rt

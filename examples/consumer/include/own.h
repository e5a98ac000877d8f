#pragma once

// This project's own names, in the global namespace. The library's names
// are all in namespace plasticarray, so these neither clash with them at
// link time nor join their overload sets.

#include <cstdint>
#include <string>
#include <vector>

// This project's own test runner and its log, counted so that a program can
// see who called it.
void RunTests();
int RunTestsCalls();
void ResetLog();
void AssertTrue(bool Condition, const char* Message);

std::string Join(const std::vector<std::string>& Items, const std::string& Separator);
void* HeapAllocate(std::uint64_t Size);
void HeapFree(void* Block);

// The lowest index in [L, R) whose item is not below the sought value.
template <class F>
std::int32_t BinarySearch(std::int32_t L, std::int32_t R, F&& IsBelow) {
  while (L < R) {
    const std::int32_t M = L + (R - L) / 2;
    if (IsBelow(M))
      L = M + 1;
    else
      R = M;
  }
  return L;
}

// A callable held by pointer.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
  explicit FunctionRef(R (*Function)(Args...)) : FFunction(Function) {}
  R operator()(Args... A) const { return FFunction(A...); }

private:
  R (*FFunction)(Args...);
};

namespace rt {
std::uint32_t RandomBelow(std::uint32_t Bound);
}  // namespace rt

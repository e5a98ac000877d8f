#pragma once

// Stand-alone helpers over raw element buffers, index ranges and byte
// strings: shuffling, bisection and joining.

#include <cstdint>
#include <span>
#include <type_traits>

#include "plasticarray/bytestring.h"
#include "plasticarray/functionref.h"

namespace plasticarray {

// Evaluates the item at index I against the sought value: negative when the
// item orders before it, zero on a match, positive when it orders after.
// Only the sign counts; a callable returns a signed integer (not bool).
using TSearchEvaluationFunc = FunctionRef<std::int64_t(std::int32_t)>;

// Permutes Count elements of ElementSize bytes each, stored back to back
// from Buffer, uniformly at random. Elements move as raw bytes. Below two
// elements nothing happens; otherwise it makes exactly Count - 1 draws from
// the process-wide generator, so every run shuffles the same way.
void FisherYatesShuffle(void* Buffer, std::uint32_t Count, std::uint32_t ElementSize);

// Bisects [L, R) through SearchEvaluationFunc (a TSearchEvaluationFunc or any
// callable of that shape, which then inlines). Returns the first probed index
// that matches, otherwise the last index probed; every probe and the result
// lie in [L, R - 1]. At most floor(log2(R - L)) + 1 evaluations. An empty
// range makes no evaluation and returns L. A null function pointer is a
// failed assertion at the call, as it is where a FunctionRef is made. The
// callable returns a signed integer of at most 64 bits, as a
// TSearchEvaluationFunc does.
template <class F>
  requires detail::ReturnsFor<F&, std::int64_t, std::int32_t>
std::int32_t BinarySearch(std::int32_t L, std::int32_t R, F&& SearchEvaluationFunc,
                          [[maybe_unused]] rt::SourceLocation Where = rt::SourceLocation::Current()) {
  if constexpr (std::is_pointer_v<std::remove_cvref_t<F>>) rt::Assert(SearchEvaluationFunc != nullptr, Where);
  std::int32_t M = L;
  while (L < R) {
    // R - L reaches 4294967295, so the midpoint is formed in 64 bits.
    M = static_cast<std::int32_t>(L + (std::int64_t{R} - L) / 2);
    const std::int64_t Comp = SearchEvaluationFunc(M);
    if (Comp == 0) return M;
    if (Comp < 0)
      L = M + 1;
    else
      R = M;
  }
  return M;
}

// Any other callable that takes an index, only to say why it is refused.
template <class F>
  requires(std::is_invocable_v<F&, std::int32_t> && !detail::ReturnsFor<F&, std::int64_t, std::int32_t>)
std::int32_t BinarySearch(std::int32_t L, std::int32_t, F&&, rt::SourceLocation = rt::SourceLocation::Current()) {
  detail::CheckSignResult<std::int64_t, std::invoke_result_t<F&, std::int32_t>>();
  return L;
}

// The items in order with Separator in every gap between neighbours, empty
// items included. A joined length above 4294967294 bytes is a range failure.
rt::ByteString Join(std::span<const rt::ByteString> Input, const rt::ByteString& Separator);

}  // namespace plasticarray

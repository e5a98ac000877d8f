#include "plasticarray/random.h"

#include "plasticarray/runtimeerror.h"

namespace plasticarray::rt {
namespace {

std::uint64_t GRandomState = kRandomStartState;

// SplitMix64: one 64-bit word of state, full period, well mixed output.
std::uint32_t Next32() noexcept {
  std::uint64_t Z = (GRandomState += 0x9E3779B97F4A7C15ULL);
  Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<std::uint32_t>((Z ^ (Z >> 31)) >> 32);
}

}  // namespace

std::uint32_t RandomBelow(std::uint32_t Bound) {
  Assert(Bound > 0);
  // Multiply-and-shift, rejecting the few low products that would make some
  // results one draw more likely than others.
  std::uint64_t Product = std::uint64_t{Next32()} * Bound;
  auto Low = static_cast<std::uint32_t>(Product);
  if (Low < Bound) {
    const std::uint32_t Threshold = (0u - Bound) % Bound;
    while (Low < Threshold) {
      Product = std::uint64_t{Next32()} * Bound;
      Low = static_cast<std::uint32_t>(Product);
    }
  }
  return static_cast<std::uint32_t>(Product >> 32);
}

std::uint64_t GetRandomState() noexcept { return GRandomState; }

void SetRandomState(std::uint64_t State) noexcept { GRandomState = State; }

}  // namespace plasticarray::rt

#pragma once

#include <cstdint>

namespace plasticarray::rt {

// The process-wide pseudo-random generator. It starts from a fixed state and
// nothing seeds it, so every run of the process draws the same sequence.
// Single-threaded; the state is unguarded.

// The state every run starts from.
inline constexpr std::uint64_t kRandomStartState = 0x2545F4914F6CDD1DULL;

// A uniform draw from [0, Bound), each value equally likely (no modulo
// bias). Bound must be positive.
std::uint32_t RandomBelow(std::uint32_t Bound);

// The generator's state, for replaying a stretch of draws.
std::uint64_t GetRandomState() noexcept;
void SetRandomState(std::uint64_t State) noexcept;

}  // namespace plasticarray::rt

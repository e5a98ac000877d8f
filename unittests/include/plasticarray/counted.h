#pragma once

#include <cstdint>

namespace plasticarray::unittests {

// An element type that counts its live values and marks each live one, so a
// test can see leaks, double finalisation, and assignment into or reading of
// a slot that was never initialised (or was already finalised).
struct Counted {
  static constexpr std::uint32_t kAlive = 0xA11CE5u;
  static inline std::int64_t Live = 0;
  static inline std::int64_t Violations = 0;

  Counted() noexcept { ++Live; }
  explicit Counted(std::int32_t V) noexcept : FValue(V) { ++Live; }
  Counted(const Counted& Other) noexcept : FValue(Other.Get()) { ++Live; }
  Counted& operator=(const Counted& Src) noexcept {
    Expect(FMark == kAlive);
    FValue = Src.Get();
    return *this;
  }
  ~Counted() {
    Expect(FMark == kAlive);
    FMark = 0;
    --Live;
  }

  std::int32_t Get() const noexcept {
    Expect(FMark == kAlive);
    return FValue;
  }

private:
  static void Expect(bool Condition) noexcept {
    if (!Condition) ++Violations;
  }

  std::uint32_t FMark = kAlive;
  std::int32_t FValue = 0;
};

struct CountedUtils {
  static bool Equals(const Counted& A, const Counted& B) { return A.Get() == B.Get(); }
  static bool LessThan(const Counted& A, const Counted& B) { return A.Get() < B.Get(); }
  static bool GreaterThan(const Counted& A, const Counted& B) { return A.Get() > B.Get(); }
  static std::int64_t Compare(const Counted& A, const Counted& B) {
    return std::int64_t{A.Get()} - std::int64_t{B.Get()};
  }
};

}  // namespace plasticarray::unittests

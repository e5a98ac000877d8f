#pragma once

#include <cstdint>

#include "plasticarray/runtimeerror.h"

namespace plasticarray::unittests {

// An element type whose Initialize (default construction) and Copy (copy
// assignment) raise a run-time error at a global countdown, and that counts
// its live values and marks each live one, so a test can see leaks, double
// finalisation, and use of a slot that holds no value. AddRef (copy
// construction) and Finalize never fail.
struct Faulty {
  static constexpr std::uint32_t kAlive = 0xFA1175u;
  static constexpr const char* kInjected = "injected element failure";

  static inline std::int64_t Live = 0;
  static inline std::int64_t Violations = 0;
  // 0 is disarmed; otherwise the lifecycle step that brings it to 0 raises.
  static inline std::int64_t Countdown = 0;
  static inline bool Fired = false;

  Faulty() {
    Step();
    ++Live;
  }
  explicit Faulty(std::int32_t V) noexcept : FValue(V) { ++Live; }
  Faulty(const Faulty& Other) noexcept : FValue(Other.Get()) { ++Live; }
  // Raises before it changes anything, so a failed Copy leaves the old value.
  Faulty& operator=(const Faulty& Src) {
    Expect(FMark == kAlive);
    const std::int32_t V = Src.Get();
    Step();
    FValue = V;
    return *this;
  }
  ~Faulty() {
    Expect(FMark == kAlive);
    FMark = 0;
    --Live;
  }

  std::int32_t Get() const noexcept {
    Expect(FMark == kAlive);
    return FValue;
  }

private:
  static void Step() {
    if (Countdown > 0 && --Countdown == 0) {
      Fired = true;
      rt::RaiseError(kInjected);
    }
  }
  static void Expect(bool Condition) noexcept {
    if (!Condition) ++Violations;
  }

  std::uint32_t FMark = kAlive;
  std::int32_t FValue = 0;
};

struct FaultyUtils {
  static bool Equals(const Faulty& A, const Faulty& B) { return A.Get() == B.Get(); }
  static bool LessThan(const Faulty& A, const Faulty& B) { return A.Get() < B.Get(); }
  static bool GreaterThan(const Faulty& A, const Faulty& B) { return A.Get() > B.Get(); }
  static std::int64_t Compare(const Faulty& A, const Faulty& B) {
    return std::int64_t{A.Get()} - std::int64_t{B.Get()};
  }
};

}  // namespace plasticarray::unittests

#pragma once

// The lifecycle log and the two instrumented element types of the suite.
// TTracked logs every lifecycle operation run on one of its values, so a
// test can check the exact order in which the container creates, copies and
// destroys elements; TCanary keeps an outside counter equal to the number of
// its live values, so a leak check can see elements never finalised.

#include <cstdint>

#include "plasticarray/bytestring.h"
#include "plasticarray/checks.h"
#include "plasticarray/plainarray.h"
#include "plasticarray/plasticarray.h"

namespace plasticarray::selftests {

enum TLifecycleEvent : std::int32_t {
  leInitialize = 0,
  leFinalize = 1,
  leCopy = 2,
  leAddRef = 3,
};
static_assert(sizeof(TLifecycleEvent) == 4);

// The log's length is its capacity; GLifecycleLogCount entries are valid.
using TLifecycleLog = rt::PlainArray<TLifecycleEvent>;

// No static destructor releases the log: a stop during the start-up must
// leave it unreleased, and at a normal exit only the tear-down frees it.
extern TLifecycleLog& GLifecycleLog;
extern std::int32_t GLifecycleLogCount;

void LogEvent(TLifecycleEvent Event);
// Empties the log logically; its storage stays.
void ResetLog();
// Frees the log's storage (the container library's tear-down).
void ReleaseLifecycleLog() noexcept;

// Log checks; a failed one ends the process through Fail.
rt::ByteString EventName(TLifecycleEvent E);
std::int32_t CountEvents(TLifecycleEvent Event);
void AssertNextEvent(std::int32_t& Cursor, TLifecycleEvent Expected, const TMessage& Msg);
void AssertNoMoreEvents(std::int32_t Cursor, const TMessage& Msg);

// Default construction is Initialize, destruction Finalize, copy assignment
// Copy and copy construction AddRef; each logs exactly one event. Writing
// Value directly logs nothing.
struct TTracked {
  std::int32_t Value;

  TTracked() : Value(0) { LogEvent(leInitialize); }
  TTracked(const TTracked& Other) : Value(Other.Value) { LogEvent(leAddRef); }
  TTracked& operator=(const TTracked& Src) {
    Value = Src.Value;
    LogEvent(leCopy);
    return *this;
  }
  ~TTracked() { LogEvent(leFinalize); }
};

// Counts itself in *FLive. There is no AddRef: a duplicate made by copying
// bytes (copy construction) is not counted, which is what the leak check
// relies on to notice one.
struct TCanary {
  std::int32_t* FLive;

  TCanary() noexcept : FLive(nullptr) {}
  TCanary(const TCanary&) noexcept = default;
  // Deliberately unguarded: assigning a canary to itself releases its count
  // and then reads the cleared pointer, so it ends untracked and the counter
  // still matches the values that point at it.
  TCanary& operator=(const TCanary& Src) noexcept {
    if (FLive) {
      --*FLive;
      FLive = nullptr;
    }
    FLive = Src.FLive;
    if (FLive) ++*FLive;
    return *this;
  }
  ~TCanary() {
    if (FLive) {
      --*FLive;
      FLive = nullptr;
    }
  }
};

struct TTrackedUtils {
  static bool Equals(const TTracked& A, const TTracked& B) { return A.Value == B.Value; }
  static bool LessThan(const TTracked& A, const TTracked& B) { return A.Value < B.Value; }
  static bool GreaterThan(const TTracked& A, const TTracked& B) { return A.Value > B.Value; }
  static std::int64_t Compare(const TTracked& A, const TTracked& B) {
    if (A.Value < B.Value) return -1;
    if (A.Value > B.Value) return 1;
    return 0;
  }
};

// Orders canaries by the address they count in.
struct TCanaryUtils {
  static bool Equals(const TCanary& A, const TCanary& B) { return A.FLive == B.FLive; }
  static bool LessThan(const TCanary& A, const TCanary& B) { return Address(A) < Address(B); }
  static bool GreaterThan(const TCanary& A, const TCanary& B) { return Address(A) > Address(B); }
  // The difference wraps instead of overflowing; its sign is right for every
  // pair of addresses below 2^63.
  static std::int64_t Compare(const TCanary& A, const TCanary& B) {
    return static_cast<std::int64_t>(Address(A) - Address(B));
  }

private:
  static std::uint64_t Address(const TCanary& C) { return reinterpret_cast<std::uintptr_t>(C.FLive); }
};

using TTrackedArray = PlasticArray<TTracked, TTrackedUtils>;
using TCanaryArray = PlasticArray<TCanary, TCanaryUtils>;

}  // namespace plasticarray::selftests

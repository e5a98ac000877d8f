#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plasticarray::unittests {

// An element type that logs each of its lifecycle operations, for checking
// the exact sequence a container runs. Entries read "Init", "Fin<value>",
// "Copy<value copied>" and "AddRef<value>".
inline std::vector<std::string>& EventLog() {
  static std::vector<std::string> Log;
  return Log;
}

struct Tracked {
  std::int32_t Value;

  Tracked() : Value(0) { EventLog().push_back("Init"); }
  explicit Tracked(std::int32_t V) : Value(V) {}  // builds an argument without logging
  Tracked(const Tracked& Other) : Value(Other.Value) { Log("AddRef"); }
  Tracked& operator=(const Tracked& Src) {
    Value = Src.Value;
    Log("Copy");
    return *this;
  }
  ~Tracked() { Log("Fin"); }

private:
  void Log(const char* What) const { EventLog().push_back(What + std::to_string(Value)); }
};

struct TrackedUtils {
  static bool Equals(const Tracked& A, const Tracked& B) { return A.Value == B.Value; }
  static bool LessThan(const Tracked& A, const Tracked& B) { return A.Value < B.Value; }
  static bool GreaterThan(const Tracked& A, const Tracked& B) { return A.Value > B.Value; }
  static std::int64_t Compare(const Tracked& A, const Tracked& B) {
    return std::int64_t{A.Value} - std::int64_t{B.Value};
  }
};

using Events = std::vector<std::string>;

// The log since the last call, emptied.
inline Events TakeEvents() {
  Events Taken;
  Taken.swap(EventLog());
  return Taken;
}

}  // namespace plasticarray::unittests

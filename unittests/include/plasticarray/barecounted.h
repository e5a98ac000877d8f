#pragma once

#include <cstdint>

namespace plasticarray::unittests {

// Element types without a constructor or a member initialiser, whose Copy
// is counted, so they are not trivially copyable: a container must run the
// Copy for each element it copies, never move bytes instead. Values are
// built as aggregates, {V}; nothing here copy-constructs one.
//
// Initialize does nothing for either. BareCopied is also trivially
// default-constructible as the trait sees it. BareFinalized counts Finalize
// as well; the trait asks about destruction too, so it is false there, and
// one type cannot have both.
struct BareCopied {
  static inline std::int64_t Copies = 0;

  BareCopied& operator=(const BareCopied& Src) noexcept {
    Value = Src.Value;
    ++Copies;
    return *this;
  }

  std::int32_t Value;
};

struct BareFinalized {
  static inline std::int64_t Copies = 0;
  static inline std::int64_t Finalizes = 0;

  BareFinalized& operator=(const BareFinalized& Src) noexcept {
    Value = Src.Value;
    ++Copies;
    return *this;
  }
  ~BareFinalized() { ++Finalizes; }

  std::int32_t Value;
};

template <class T>
struct BareUtils {
  static bool Equals(const T& A, const T& B) { return A.Value == B.Value; }
  static bool LessThan(const T& A, const T& B) { return A.Value < B.Value; }
  static bool GreaterThan(const T& A, const T& B) { return A.Value > B.Value; }
  static std::int64_t Compare(const T& A, const T& B) { return std::int64_t{A.Value} - std::int64_t{B.Value}; }
};

}  // namespace plasticarray::unittests

#pragma once

// Element policies: field-less records of four static functions that give an
// element type its equality and order. Arguments are only read, never copied.
// Compare's sign agrees with LessThan and GreaterThan; its magnitude means
// nothing.

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "plasticarray/runtimeerror.h"

namespace plasticarray {

// For types with their own comparison operators.
template <class T>
struct DefaultUtils {
  static bool Equals(const T& A, const T& B) { return A == B; }
  static bool LessThan(const T& A, const T& B) { return A < B; }
  static bool GreaterThan(const T& A, const T& B) { return A > B; }
  static std::int64_t Compare(const T& A, const T& B) {
    if (A < B) return -1;
    if (A > B) return 1;
    return 0;
  }
};

// For integers and pointers: Compare is the difference A - B, exact for
// types narrower than 64 bits, and clamped to keep its sign for wider ones.
template <class T>
  requires std::integral<T> || std::is_pointer_v<T>
struct DefaultNumericUtils {
  static bool Equals(T A, T B) { return A == B; }
  static bool LessThan(T A, T B) { return Order(A) < Order(B); }
  static bool GreaterThan(T A, T B) { return Order(A) > Order(B); }
  static std::int64_t Compare(T A, T B) {
    if constexpr (sizeof(T) < sizeof(std::int64_t)) {
      return static_cast<std::int64_t>(A) - static_cast<std::int64_t>(B);
    } else {
      std::int64_t Difference;
      if (!__builtin_sub_overflow(Order(A), Order(B), &Difference)) return Difference;
      return Order(A) < Order(B) ? std::numeric_limits<std::int64_t>::min()
                                 : std::numeric_limits<std::int64_t>::max();
    }
  }

private:
  // Pointers order as unsigned addresses.
  static auto Order(T Value) {
    if constexpr (std::is_pointer_v<T>)
      return reinterpret_cast<std::uintptr_t>(Value);
    else
      return Value;
  }
};

namespace detail {

// Policies whose order is total by construction (the library's own, over
// integers and pointers). A sort through them needs no guard against scans
// that an inconsistent order would lead out of their range.
template <class Utils>
inline constexpr bool kIsTotalOrder = false;
template <class T>
inline constexpr bool kIsTotalOrder<DefaultNumericUtils<T>> = true;
template <class T>
  requires std::integral<T> || std::is_pointer_v<T>
inline constexpr bool kIsTotalOrder<DefaultUtils<T>> = true;

}  // namespace detail

// For types with identity but no order (object references compare as the
// same object). Ordering them is a run-time error.
template <class T>
struct DefaultUnorderedUtils {
  static bool Equals(const T& A, const T& B) { return A == B; }
  [[noreturn]] static bool LessThan(const T&, const T&) { Unordered(); }
  [[noreturn]] static bool GreaterThan(const T&, const T&) { Unordered(); }
  [[noreturn]] static std::int64_t Compare(const T&, const T&) { Unordered(); }

private:
  [[noreturn]] static void Unordered() { rt::RaiseError("tried to compare unordered data"); }
};

}  // namespace plasticarray

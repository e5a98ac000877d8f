#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "plasticarray/runtimeerror.h"

namespace plasticarray {

namespace detail {

// A result of which only the sign counts: a signed integer type (bool is
// not one).
template <class T>
inline constexpr bool kIsSignOnly = std::is_integral_v<T> && std::is_signed_v<T>;

// Result carries a sign to R unchanged: a signed integer no wider than R.
// A bool, an unsigned or a wider integer would convert to R silently, and
// the conversion can flip or lose the sign.
template <class R, class Result>
inline constexpr bool kIsSignResult =
    kIsSignOnly<std::remove_cvref_t<Result>> && sizeof(std::remove_cvref_t<Result>) <= sizeof(R);

// F, called with Args, returns what may stand for R: a sign result where R
// is a sign, otherwise anything that converts to R.
template <class F, class R, class... Args>
concept ReturnsFor = std::is_invocable_r_v<R, F, Args...> &&
                     (!kIsSignOnly<R> || kIsSignResult<R, std::invoke_result_t<F, Args...>>);

// Stops the build, saying why, where a callable returns Result for R.
template <class R, class Result>
constexpr void CheckSignResult() {
  static_assert(kIsSignResult<R, Result>,
                "a compare or search function returns a signed integer (only its sign counts) no wider than "
                "the function type's result: not bool, not unsigned, not floating point, not a wider integer. "
                "A \"less\" predicate returning bool is not a compare function; return (A > B) - (A < B) "
                "instead, and reduce a wider result D to (D > 0) - (D < 0)");
}

}  // namespace detail

// A non-owning callable: a function together with an optional context. It
// binds a plain function or any callable object (a capturing lambda) without
// allocating; the callable must outlive every call through it. A plain
// function is called directly, without a trampoline. Where R is a signed
// integer only its sign counts, and a callable must return a signed integer
// no wider than R (not bool).
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
  // What a constructor takes. Where R is a sign, any result, so that a
  // refused one is told why rather than left unmatched.
  template <class F>
  static constexpr bool kIsCandidate =
      !std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
      (detail::kIsSignOnly<R> ? std::is_invocable_v<F&, Args...> : std::is_invocable_r_v<R, F&, Args...>);
  // Held by address: a callable object whose result fits.
  template <class F>
  static constexpr bool kIsBoundObject =
      kIsCandidate<F> && std::is_class_v<std::remove_cvref_t<F>> && detail::ReturnsFor<F&, R, Args...>;

public:
  // A null function is a failed assertion, reported where the reference is
  // made, so that no call can jump to it.
  FunctionRef(R (*Function)(Args...), rt::SourceLocation Where = rt::SourceLocation::Current())
      : FFunction(Function) {
    rt::Assert(Function != nullptr, Where);
  }

  template <class F>
    requires kIsBoundObject<F>
  FunctionRef(F&& Callable) noexcept
      : FContext(const_cast<void*>(static_cast<const void*>(std::addressof(Callable)))),
        FInvoke(&InvokeCallable<std::remove_reference_t<F>>) {}

  // Any other candidate, only to say why it does not bind. A function that
  // converts to R (*)(Args...) takes the first constructor instead.
  template <class F>
    requires(kIsCandidate<F> && !kIsBoundObject<F> && !std::is_convertible_v<F, R (*)(Args...)>)
  FunctionRef(F&&) {
    if constexpr (!detail::ReturnsFor<F&, R, Args...>)
      detail::CheckSignResult<R, std::invoke_result_t<F&, Args...>>();
    else  // a function or function pointer of another type
      static_assert(std::is_class_v<std::remove_cvref_t<F>>,
                    "a function or function pointer binds only when its type is exactly the function type; "
                    "pass a function of that type, or wrap this one in a lambda");
  }

  R operator()(Args... A) const {
    if (!FInvoke) return FFunction(std::forward<Args>(A)...);
    return FInvoke(FContext, std::forward<Args>(A)...);
  }

private:
  template <class F>
  static R InvokeCallable(void* Context, Args... A) {
    return (*static_cast<F*>(Context))(std::forward<Args>(A)...);
  }

  union {
    R (*FFunction)(Args...);
    void* FContext;
  };
  R (*FInvoke)(void*, Args...) = nullptr;
};

}  // namespace plasticarray

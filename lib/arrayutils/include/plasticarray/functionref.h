#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "plasticarray/runtimeerror.h"

namespace plasticarray {

// A non-owning callable: a function together with an optional context. It
// binds a plain function or any callable object (a capturing lambda) without
// allocating; the callable must outlive every call through it. A plain
// function is called directly, without a trampoline.
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
  // A null function is a failed assertion, reported where the reference is
  // made, so that no call can jump to it.
  FunctionRef(R (*Function)(Args...), rt::SourceLocation Where = rt::SourceLocation::Current())
      : FFunction(Function) {
    rt::Assert(Function != nullptr, Where);
  }

  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
             !std::is_pointer_v<std::remove_cvref_t<F>> && std::is_invocable_r_v<R, F&, Args...>)
  FunctionRef(F&& Callable) noexcept
      : FContext(const_cast<void*>(static_cast<const void*>(std::addressof(Callable)))),
        FInvoke(&InvokeCallable<std::remove_reference_t<F>>) {}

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

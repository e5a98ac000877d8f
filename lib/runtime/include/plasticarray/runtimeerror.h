#pragma once

#include <exception>
#include <new>
#include <string>
#include <string_view>

namespace plasticarray::rt {

// Exit status of every run-time error: failed assertions, range failures,
// the general error and exhausted memory.
inline constexpr int kRuntimeErrorExitCode = 217;

enum class ErrorKind { Assertion, Range, General, OutOfMemory };

// Where a check was made. The builtins, unlike std::source_location, are
// there with every compiler and standard library we build with; as default
// arguments they name the caller's line.
struct SourceLocation {
  const char* File;
  unsigned Line;

  static constexpr SourceLocation Current(const char* File = __builtin_FILE(),
                                          int Line = __builtin_LINE()) noexcept {
    return {File, static_cast<unsigned>(Line)};
  }
};

// The run-time layer's one error object. It unwinds through the callers, so
// their clean-ups run; only the top of the program (RunGuarded) catches it.
// An error without a message holds no allocated memory, so exhausted memory
// can be raised and reported while none is left.
class RuntimeError : public std::exception {
public:
  RuntimeError(ErrorKind Kind, std::string_view Message, SourceLocation Where);

  ErrorKind Kind() const noexcept { return FKind; }
  const std::string& Message() const noexcept { return FMessage; }
  const char* File() const noexcept { return FWhere.File; }
  unsigned Line() const noexcept { return FWhere.Line; }
  // What went wrong, without the place: the report line is
  // "error: <what> (<file>:<line>)".
  const char* what() const noexcept override;

private:
  ErrorKind FKind;
  std::string FMessage;
  // The kind with its message; empty when the message is.
  std::string FText;
  SourceLocation FWhere;
};

[[noreturn]] void RaiseAssertion(SourceLocation Where);
[[noreturn]] void RaiseAssertion(std::string_view Message, SourceLocation Where);
[[noreturn]] void RaiseRangeError(SourceLocation Where);
[[noreturn]] void RaiseError(std::string_view Message, SourceLocation Where = SourceLocation::Current());
[[noreturn]] void RaiseOutOfMemory(SourceLocation Where = SourceLocation::Current());

// Checks stay in every build type; the failing branch is out of line.
inline void Assert(bool Condition, SourceLocation Where = SourceLocation::Current()) {
  if (!Condition) [[unlikely]]
    RaiseAssertion(Where);
}

inline void Assert(bool Condition, std::string_view Message,
                   SourceLocation Where = SourceLocation::Current()) {
  if (!Condition) [[unlikely]]
    RaiseAssertion(Message, Where);
}

inline void CheckRange(bool InRange, SourceLocation Where = SourceLocation::Current()) {
  if (!InRange) [[unlikely]]
    RaiseRangeError(Where);
}

// Write the report of E, or of a std::bad_alloc (which has no place), to
// standard error. Neither allocates.
void ReportError(const RuntimeError& E) noexcept;
void ReportOutOfMemory() noexcept;

// Reports the exception being handled, whatever its type, and returns the
// exit status it ends the program with (217). Exceptions of other code than
// ours are reported as "error: unhandled exception", with ": " and what()
// where they are a std::exception. Call only from inside a handler.
int ReportCurrentException() noexcept;

// Runs Body as the top of a program: any exception that escapes it is
// reported and turned into exit status 217, after the stack has unwound.
template <class Body>
int RunGuarded(Body&& B) noexcept {
  try {
    B();
    return 0;
  } catch (...) {
    return ReportCurrentException();
  }
}

}  // namespace plasticarray::rt

#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace rt {

// Exit status of every run-time error: failed assertions, range failures,
// the general error and exhausted memory.
inline constexpr int kRuntimeErrorExitCode = 217;

enum class ErrorKind { Assertion, Range, General, OutOfMemory };

// The run-time layer's one error object. It unwinds through the callers, so
// their clean-ups run; only the top of the program (RunGuarded) catches it.
class RuntimeError : public std::exception {
public:
  RuntimeError(ErrorKind Kind, std::string_view Message, std::source_location Where);

  ErrorKind Kind() const noexcept { return FKind; }
  const std::string& Message() const noexcept { return FMessage; }
  const char* File() const noexcept { return FFile; }
  unsigned Line() const noexcept { return FLine; }
  // The whole report line, as written to standard error.
  const char* what() const noexcept override { return FReport.c_str(); }

private:
  ErrorKind FKind;
  std::string FMessage;
  const char* FFile;
  unsigned FLine;
  std::string FReport;
};

[[noreturn]] void RaiseAssertion(std::source_location Where);
[[noreturn]] void RaiseAssertion(std::string_view Message, std::source_location Where);
[[noreturn]] void RaiseRangeError(std::source_location Where);
[[noreturn]] void RaiseError(std::string_view Message,
                             std::source_location Where = std::source_location::current());
[[noreturn]] void RaiseOutOfMemory(std::source_location Where = std::source_location::current());

// Checks stay in every build type; the failing branch is out of line.
inline void Assert(bool Condition, std::source_location Where = std::source_location::current()) {
  if (!Condition) [[unlikely]]
    RaiseAssertion(Where);
}

inline void Assert(bool Condition, std::string_view Message,
                   std::source_location Where = std::source_location::current()) {
  if (!Condition) [[unlikely]]
    RaiseAssertion(Message, Where);
}

inline void CheckRange(bool InRange, std::source_location Where = std::source_location::current()) {
  if (!InRange) [[unlikely]]
    RaiseRangeError(Where);
}

// Writes the report of E to standard error.
void ReportError(const RuntimeError& E) noexcept;

// Runs Body as the top of a program: a run-time error that escapes it is
// reported and turned into exit status 217, after the stack has unwound.
template <class Body>
int RunGuarded(Body&& B) noexcept {
  try {
    B();
    return 0;
  } catch (const RuntimeError& E) {
    ReportError(E);
    return kRuntimeErrorExitCode;
  }
}

}  // namespace rt

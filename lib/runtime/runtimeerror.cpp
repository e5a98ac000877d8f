#include "runtimeerror.h"

#include <cstdio>
#include <cstdlib>

namespace rt {
namespace {

std::string_view KindText(ErrorKind Kind) {
  switch (Kind) {
    case ErrorKind::Assertion: return "assertion failed";
    case ErrorKind::Range: return "range check failed";
    case ErrorKind::OutOfMemory: return "out of memory";
    case ErrorKind::General: break;
  }
  return "error";
}

std::string BuildReport(ErrorKind Kind, std::string_view Message, const char* File, unsigned Line) {
  std::string Report = "error: ";
  if (Kind == ErrorKind::General) {
    Report += Message;
  } else {
    Report += KindText(Kind);
    if (!Message.empty()) {
      Report += ": ";
      Report += Message;
    }
  }
  Report += " (";
  Report += File;
  Report += ':';
  Report += std::to_string(Line);
  Report += ')';
  return Report;
}

// An error that cannot unwind (raised in a destructor, or past a noexcept
// boundary) ends in std::terminate: report it like any other.
[[noreturn]] void OnTerminate() noexcept {
  if (std::exception_ptr Current = std::current_exception()) {
    try {
      std::rethrow_exception(Current);
    } catch (const RuntimeError& E) {
      ReportError(E);
      std::exit(kRuntimeErrorExitCode);
    } catch (...) {
    }
  }
  std::fputs("error: unhandled exception\n", stderr);
  std::abort();
}

[[maybe_unused]] const bool GTerminateHandlerInstalled = (std::set_terminate(OnTerminate), true);

}  // namespace

RuntimeError::RuntimeError(ErrorKind Kind, std::string_view Message, std::source_location Where)
    : FKind(Kind),
      FMessage(Message),
      FFile(Where.file_name()),
      FLine(static_cast<unsigned>(Where.line())),
      FReport(BuildReport(Kind, Message, FFile, FLine)) {}

void RaiseAssertion(std::source_location Where) { throw RuntimeError(ErrorKind::Assertion, {}, Where); }

void RaiseAssertion(std::string_view Message, std::source_location Where) {
  throw RuntimeError(ErrorKind::Assertion, Message, Where);
}

void RaiseRangeError(std::source_location Where) { throw RuntimeError(ErrorKind::Range, {}, Where); }

void RaiseError(std::string_view Message, std::source_location Where) {
  throw RuntimeError(ErrorKind::General, Message, Where);
}

void RaiseOutOfMemory(std::source_location Where) {
  throw RuntimeError(ErrorKind::OutOfMemory, {}, Where);
}

void ReportError(const RuntimeError& E) noexcept {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", E.what());
  std::fflush(stderr);
}

}  // namespace rt

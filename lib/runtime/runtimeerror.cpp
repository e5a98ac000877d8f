#include "plasticarray/runtimeerror.h"

#include <cstdio>
#include <cstdlib>

namespace plasticarray::rt {
namespace {

const char* KindText(ErrorKind Kind) noexcept {
  switch (Kind) {
    case ErrorKind::Assertion: return "assertion failed";
    case ErrorKind::Range: return "range check failed";
    case ErrorKind::OutOfMemory: return "out of memory";
    case ErrorKind::General: break;
  }
  return "error";
}

std::string TextOf(ErrorKind Kind, std::string_view Message) {
  if (Kind == ErrorKind::General || Message.empty()) return std::string(Message);
  std::string Text = KindText(Kind);
  Text += ": ";
  Text += Message;
  return Text;
}

// An exception of other code than ours, with its what() where it has one.
void ReportUnhandled(const char* What) noexcept {
  std::fflush(stdout);
  if (What)
    std::fprintf(stderr, "error: unhandled exception: %s\n", What);
  else
    std::fputs("error: unhandled exception\n", stderr);
  std::fflush(stderr);
}

// An error that cannot unwind (raised in a destructor, or past a noexcept
// boundary) ends in std::terminate: report it like any other.
[[noreturn]] void OnTerminate() noexcept {
  if (std::exception_ptr Current = std::current_exception()) {
    try {
      std::rethrow_exception(Current);
    } catch (...) {
      std::exit(ReportCurrentException());
    }
  }
  // Terminated without an exception: nothing to report but the fact.
  ReportUnhandled(nullptr);
  std::abort();
}

[[maybe_unused]] const bool GTerminateHandlerInstalled = (std::set_terminate(OnTerminate), true);

}  // namespace

RuntimeError::RuntimeError(ErrorKind Kind, std::string_view Message, SourceLocation Where)
    : FKind(Kind), FMessage(Message), FText(TextOf(Kind, Message)), FWhere(Where) {}

const char* RuntimeError::what() const noexcept {
  if (FText.empty() && FKind != ErrorKind::General) return KindText(FKind);
  return FText.c_str();
}

void RaiseAssertion(SourceLocation Where) { throw RuntimeError(ErrorKind::Assertion, {}, Where); }

void RaiseAssertion(std::string_view Message, SourceLocation Where) {
  throw RuntimeError(ErrorKind::Assertion, Message, Where);
}

void RaiseRangeError(SourceLocation Where) { throw RuntimeError(ErrorKind::Range, {}, Where); }

void RaiseError(std::string_view Message, SourceLocation Where) {
  throw RuntimeError(ErrorKind::General, Message, Where);
}

void RaiseOutOfMemory(SourceLocation Where) { throw RuntimeError(ErrorKind::OutOfMemory, {}, Where); }

// Standard error is unbuffered: fprintf writes straight through, with no
// buffer to allocate.
void ReportError(const RuntimeError& E) noexcept {
  std::fflush(stdout);
  std::fprintf(stderr, "error: %s (%s:%u)\n", E.what(), E.File(), E.Line());
  std::fflush(stderr);
}

void ReportOutOfMemory() noexcept {
  std::fflush(stdout);
  std::fputs("error: out of memory\n", stderr);
  std::fflush(stderr);
}

int ReportCurrentException() noexcept {
  try {
    throw;
  } catch (const RuntimeError& E) {
    ReportError(E);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  } catch (const std::exception& E) {
    ReportUnhandled(E.what());
  } catch (...) {
    ReportUnhandled(nullptr);
  }
  return kRuntimeErrorExitCode;
}

}  // namespace plasticarray::rt

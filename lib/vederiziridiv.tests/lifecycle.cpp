/*
 * Keeps one global append-only log of lifecycle events and checks it in sequence. LogEvent
 * appends, ResetLog rewinds the count but keeps the storage, and the Assert functions walk the log
 * from a cursor the test holds, ending the process through Fail at the first mismatch.
 */
#include "plasticarray/lifecycle.h"

namespace plasticarray::selftests {

namespace {

// Storage that is constant-initialised and never destroyed.
union TLogStorage {
  TLifecycleLog Log;
  // The union's empty destructor never destroys Log, and constinit makes the storage ready before
  // any dynamic initialiser can log.
  constexpr TLogStorage() : Log() {}
  ~TLogStorage() {}
};
constinit TLogStorage GLogStorage;

}  // namespace

TLifecycleLog& GLifecycleLog = GLogStorage.Log;
std::int32_t GLifecycleLogCount = 0;

void LogEvent(TLifecycleEvent Event) {
  // The log grows to twice the count plus 8, computed in 64 bits: 0 becomes 8, 8 becomes 24, and
  // 24 becomes 56.
  if (GLifecycleLogCount >= GLifecycleLog.Length()) GLifecycleLog.SetLength(std::int64_t{GLifecycleLogCount} * 2 + 8);
  GLifecycleLog[GLifecycleLogCount] = Event;
  ++GLifecycleLogCount;
}

void ResetLog() { GLifecycleLogCount = 0; }

void ReleaseLifecycleLog() noexcept {
  GLifecycleLog.Release();
  GLifecycleLogCount = 0;
}

rt::ByteString EventName(TLifecycleEvent E) {
  switch (E) {
    case leInitialize:
      return "Initialize";
    case leFinalize:
      return "Finalize";
    case leCopy:
      return "Copy";
    case leAddRef:
      return "AddRef";
  }
  // A value outside the four named events is shown as its number.
  return rt::ToDecimal(E);
}

std::int32_t CountEvents(TLifecycleEvent Event) {
  std::int32_t Count = 0;
  for (std::int32_t I = 0; I < GLifecycleLogCount; ++I)
    if (GLifecycleLog[I] == Event) ++Count;
  return Count;
}

void AssertNextEvent(std::int32_t& Cursor, TLifecycleEvent Expected, const TMessage& Msg) {
  if (Cursor >= GLifecycleLogCount)
    Fail(Msg.Build() + ": expected " + EventName(Expected) + " but log ended at position " + rt::ToDecimal(Cursor));
  const TLifecycleEvent Got = GLifecycleLog[Cursor];
  if (Got != Expected)
    Fail(Msg.Build() + ": at position " + rt::ToDecimal(Cursor) + " expected " + EventName(Expected) + " but got " +
         EventName(Got));
  ++Cursor;
}

void AssertNoMoreEvents(std::int32_t Cursor, const TMessage& Msg) {
  if (GLifecycleLogCount == Cursor) return;
  rt::ByteString Remaining;
  for (std::int32_t I = Cursor; I < GLifecycleLogCount; ++I) {
    if (I > Cursor) Remaining += ", ";
    Remaining += rt::ToDecimal(I) + ":" + EventName(GLifecycleLog[I]);
  }
  // Each leftover entry is listed as index:name; for example, a count of 4 and a cursor of 2 give
  // "2 remain: [2:Finalize, 3:Copy]".
  Fail(Msg.Build() + ": expected no more events at position " + rt::ToDecimal(Cursor) + " but " +
       rt::ToDecimal(std::int64_t{GLifecycleLogCount} - Cursor) + " remain: [" + Remaining + "]");
}

}  // namespace plasticarray::selftests

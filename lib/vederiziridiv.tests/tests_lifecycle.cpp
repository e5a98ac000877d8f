// Lifecycle tests: each fills a tracked container, clears the log, runs one
// container operation and checks the events that operation logged. Between
// ResetLog and the last log check nothing else may create, copy or end a
// TTracked: arguments go in by reference, Pop delivers into an existing
// local, and values are read back only after the log checks.

#include <cstdint>

#include "plasticarray/checks.h"
#include "plasticarray/lifecycle.h"
#include "plasticarray/suite.h"

namespace plasticarray::selftests {

// Pins down which element lifecycle events (Initialize, Copy, Finalize) each container operation
// produces on arrays of TTracked. Tests that care about order walk the log with a Cursor through
// AssertNextEvent and end with AssertNoMoreEvents. The others only count one kind of event with
// CountEvents. Several tests call Prepare first so the operation under test fits the current block
// and its log holds no reallocation events.
void TestLifecyclePush() {
  TTrackedArray A;
  TTracked Item;
  A.Prepare(1);
  Item.Value = 42;
  ResetLog();
  // Prepare(1) already made room, so Push only default-constructs the end slot and then assigns
  // into it: Initialize, then Copy.
  A.Push(Item);
  std::int32_t Cursor = 0;
  AssertNextEvent(Cursor, leInitialize, "TestLifecyclePush: slot must be initialized before copy");
  AssertNextEvent(Cursor, leCopy, "TestLifecyclePush: value must be copied into initialized slot");
  AssertNoMoreEvents(Cursor, "TestLifecyclePush");
}

void TestLifecyclePop() {
  TTrackedArray A;
  TTracked Item;
  TTracked Popped;
  Item.Value = 7;
  A.Push(Item);
  ResetLog();
  // The top value is assigned into Popped before its slot is finalised, so the value is already
  // out when the slot ends.
  A.Pop(Popped);
  std::int32_t Cursor = 0;
  AssertNextEvent(Cursor, leCopy, "TestLifecyclePop: value must be copied out before finalize");
  AssertNextEvent(Cursor, leFinalize, "TestLifecyclePop: vacated slot must be finalized after pop");
  AssertNoMoreEvents(Cursor, "TestLifecyclePop");
  AssertEquals(Popped.Value, 7, "TestLifecyclePop: popped value must be correct");
}

void TestLifecycleEmpty() {
  TTrackedArray A;
  TTracked Item;
  Item.Value = 1;
  for (std::int32_t I = 1; I <= 4; ++I) A.Push(Item);
  ResetLog();
  // Four pushed slots must give four Finalize events; other kinds of event are not checked here.
  A.Empty();
  AssertEquals(CountEvents(leFinalize), 4, "TestLifecycleEmpty: must Finalize all 4 slots");
}

void TestLifecycleSetLengthGrow() {
  TTrackedArray A;
  TTracked Item;
  A.Prepare(4);
  Item.Value = 1;
  A.Push(Item);
  ResetLog();
  // Growing from 1 to 4 within the prepared capacity default-constructs three new slots and
  // assigns nothing into them.
  A.SetFilledLength(4);
  std::int32_t Cursor = 0;
  AssertNextEvent(Cursor, leInitialize, "TestLifecycleSetLengthGrow: first new slot initialized");
  AssertNextEvent(Cursor, leInitialize, "TestLifecycleSetLengthGrow: second new slot initialized");
  AssertNextEvent(Cursor, leInitialize, "TestLifecycleSetLengthGrow: third new slot initialized");
  AssertNoMoreEvents(Cursor, "TestLifecycleSetLengthGrow");
  AssertEquals(static_cast<std::int32_t>(A.GetFilledLength()), 4,
               "TestLifecycleSetLengthGrow: length must be 4 after grow");
  // GetItem returns a TTracked by value, which is why values are read only after the log checks.
  AssertEquals(A.GetItem(0).Value, 1, "TestLifecycleSetLengthGrow: existing slot value must be preserved");
}

void TestLifecycleSetLengthShrink() {
  TTrackedArray A;
  TTracked Item;
  Item.Value = 1;
  for (std::int32_t I = 1; I <= 4; ++I) A.Push(Item);
  ResetLog();
  // Shrinking from 4 to 1 must finalise the three slots beyond index 0; their order is not checked
  // here.
  A.SetFilledLength(1);
  AssertEquals(CountEvents(leFinalize), 3, "TestLifecycleSetLengthShrink: must Finalize 3 removed slots");
  AssertEquals(static_cast<std::int32_t>(A.GetFilledLength()), 1,
               "TestLifecycleSetLengthShrink: length must be 1 after shrink");
  AssertEquals(A.GetItem(0).Value, 1, "TestLifecycleSetLengthShrink: remaining slot value must be preserved");
}

void TestLifecycleRemoveAt() {
  TTrackedArray A;
  TTracked Item;
  for (std::int32_t I = 1; I <= 3; ++I) {
    Item.Value = I;
    A.Push(Item);
  }
  ResetLog();
  // Only Finalize events are counted, so any copies logged while 3 moves down from index 2 to
  // index 1 are ignored.
  A.RemoveAt(1);
  AssertEquals(CountEvents(leFinalize), 1, "TestLifecycleRemoveAt: must Finalize exactly the removed slot");
  AssertEquals(static_cast<std::int32_t>(A.GetFilledLength()), 2,
               "TestLifecycleRemoveAt: length must be 2 after remove");
  AssertEquals(A.GetItem(0).Value, 1, "TestLifecycleRemoveAt: [0] must be preserved");
  AssertEquals(A.GetItem(1).Value, 3, "TestLifecycleRemoveAt: [1] must be shifted value");
}

void TestLifecycleInsertAt() {
  TTrackedArray A;
  TTracked Item;
  A.Prepare(4);
  for (std::int32_t I = 1; I <= 3; ++I) {
    Item.Value = I;
    A.Push(Item);
  }
  Item.Value = 99;
  ResetLog();
  // With a fourth slot prepared, InsertAt(1) initialises the new end slot, copies 3 and 2 up one
  // place each, then assigns 99 into slot 1. That gives one Initialize and three Copy events.
  A.InsertAt(1, Item);
  std::int32_t Cursor = 0;
  AssertNextEvent(Cursor, leInitialize, "TestLifecycleInsertAt: new slot at end must be initialized");
  AssertNextEvent(Cursor, leCopy, "TestLifecycleInsertAt: first shifted item copied");
  AssertNextEvent(Cursor, leCopy, "TestLifecycleInsertAt: second shifted item copied");
  AssertNextEvent(Cursor, leCopy, "TestLifecycleInsertAt: new value copied into slot");
  AssertNoMoreEvents(Cursor, "TestLifecycleInsertAt");
  AssertEquals(static_cast<std::int32_t>(A.GetFilledLength()), 4, "TestLifecycleInsertAt: length after insert");
  AssertEquals(A.GetItem(0).Value, 1, "TestLifecycleInsertAt: [0] unchanged");
  AssertEquals(A.GetItem(1).Value, 99, "TestLifecycleInsertAt: [1] inserted value");
  AssertEquals(A.GetItem(2).Value, 2, "TestLifecycleInsertAt: [2] shifted");
  AssertEquals(A.GetItem(3).Value, 3, "TestLifecycleInsertAt: [3] shifted");
}

void TestLifecycleSqueeze() {
  TTrackedArray A;
  TTracked Item;
  A.Prepare(10);
  Item.Value = 1;
  for (std::uint32_t I = 1; I <= 3; ++I) A.Push(Item);
  ResetLog();
  // Three items sit in a ten-slot block, so Squeeze builds a three-slot block (three Initialize,
  // three Copy events) and ends the old slots (three Finalize events).
  A.Squeeze();
  AssertEquals(CountEvents(leInitialize), 3, "TestLifecycleSqueeze: must Initialize 3 slots in new store");
  AssertEquals(CountEvents(leCopy), 3, "TestLifecycleSqueeze: must Copy 3 items to new store");
  AssertEquals(CountEvents(leFinalize), 3, "TestLifecycleSqueeze: must Finalize 3 slots in old store");
  AssertEquals(static_cast<std::int32_t>(A.GetFilledLength()), 3,
               "TestLifecycleSqueeze: filled length must be preserved");
  for (std::uint32_t I = 0; I <= 2; ++I)
    AssertEquals(A.GetItem(I).Value, 1, TMessage("TestLifecycleSqueeze: slot ", I, " value must be preserved"));
}

void TestLifecycleCopyOnWrite() {
  TTrackedArray A;
  TTrackedArray B;
  TTracked Item;
  for (std::int32_t I = 1; I <= 3; ++I) {
    Item.Value = I;
    A.Push(Item);
  }
  // B now shares A's block; any events from this are cleared by the ResetLog that follows.
  B = A;
  ResetLog();
  // Writing the Value field creates, copies and ends no TTracked, so it adds nothing to the log.
  Item.Value = 99;
  // Writing into the shared block first gives B a private copy, with three Initialize and three
  // Copy events, plus a fourth Copy for 99 itself. A keeps the old block, so nothing is finalised.
  B.SetItem(0, Item);
  AssertEquals(CountEvents(leInitialize), 3, "TestLifecycleCopyOnWrite: must Initialize 3 slots in new store");
  AssertEquals(CountEvents(leCopy), 4, "TestLifecycleCopyOnWrite: must Copy 3 items to new store");
  AssertEquals(CountEvents(leFinalize), 0, "TestLifecycleCopyOnWrite: must not Finalize any slots in original");
  AssertEquals(A.GetItem(0).Value, 1, "TestLifecycleCopyOnWrite: original first slot value must be unchanged");
  AssertEquals(B.GetItem(0).Value, 99, "TestLifecycleCopyOnWrite: B first slot must have new value");
}

}  // namespace plasticarray::selftests

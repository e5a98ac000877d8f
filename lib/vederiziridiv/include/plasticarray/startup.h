#pragma once

// The container library's start-up: runs the self-test suite, then arms the
// tear-down, which runs at process exit (before the heap's report). A stop
// during the start-up never reaches the tear-down. Call it once, first thing
// in the main body.
namespace plasticarray {

void VederiziridivStartUp();

}  // namespace plasticarray

#pragma once

// What the container library's start-up runs, in this order.

namespace plasticarray::selftests {

void RunTests();
void RunMoreTests();
void TestDistillLeak();
void TestDistillLeak2();

}  // namespace plasticarray::selftests

#pragma once

// What the container library's start-up runs, in this order.
void RunTests();
void RunMoreTests();
void TestDistillLeak();
void TestDistillLeak2();

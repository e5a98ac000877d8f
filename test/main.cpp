#include "runtimeerror.h"
#include "startup.h"
#include "testprogram.h"

int main() {
  return rt::RunGuarded([] {
    VederiziridivStartUp();
    TIntegerArray Result = Test();
    Result.Release();
  });
}

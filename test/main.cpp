#include "plasticarray/runtimeerror.h"
#include "plasticarray/startup.h"
#include "plasticarray/testprogram.h"

int main() {
  return rt::RunGuarded([] {
    VederiziridivStartUp();
    TIntegerArray Result = Test();
    Result.Release();
  });
}

/*
 * Runs the start-up checks, then the scenario, under RunGuarded, whose return value is the exit
 * code.
 */
#include "plasticarray/runtimeerror.h"
#include "plasticarray/startup.h"
#include "plasticarray/testprogram.h"

int main() {
  return plasticarray::rt::RunGuarded([] {
    plasticarray::VederiziridivStartUp();
    plasticarray::TIntegerArray Result = plasticarray::Test();
    Result.Release();
  });
}

#include "startup.h"

#include <cstdlib>

namespace {

void VederiziridivTearDown() {}

}  // namespace

void VederiziridivStartUp() {
  std::atexit(VederiziridivTearDown);
}

#pragma once

#include <cstdlib>
#include <utility>

#include "plasticarray/runtimeerror.h"

namespace plasticarray::unittests {

// Runs Body as the top of a program does and exits with its status, so a
// death test sees exactly what the program would: the report and 217.
template <class Body>
[[noreturn]] void RunAsProgram(Body&& B) {
  std::exit(rt::RunGuarded(std::forward<Body>(B)));
}

}  // namespace plasticarray::unittests

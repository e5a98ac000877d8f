#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace plasticarray::unittests {

// For the body of a death test: the death test matches its pattern against
// what the child writes to standard error, so send standard output there and
// discard standard error. The pattern then sees standard output alone.
inline void MatchStandardOutputOnly() {
  std::fflush(stdout);
  std::fflush(stderr);
  const int Captured = dup(STDERR_FILENO);
  const int Null = open("/dev/null", O_WRONLY);
  dup2(Null, STDERR_FILENO);
  dup2(Captured, STDOUT_FILENO);
  close(Null);
  close(Captured);
}

}  // namespace plasticarray::unittests

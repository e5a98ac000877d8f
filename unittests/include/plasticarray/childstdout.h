#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace plasticarray::unittests {

// Captures what the child of a death test writes to standard output, which
// EXPECT_EXIT itself does not look at. Create it before EXPECT_EXIT, call
// Redirect() first thing in the child, and Take() after EXPECT_EXIT. The
// child may write at most a pipe buffer (64 KiB) before it ends.
class ChildStdout {
public:
  ChildStdout() {
    // The child must be forked from this process to inherit the pipe.
    GTEST_FLAG_SET(death_test_style, "fast");
    if (::pipe(FFds) != 0) FFds[0] = FFds[1] = -1;
  }
  ChildStdout(const ChildStdout&) = delete;
  ChildStdout& operator=(const ChildStdout&) = delete;
  ~ChildStdout() {
    CloseEnd(1);
    CloseEnd(0);
  }

  // In the child: drop what the parent left buffered, then send stdout down the pipe.
  void Redirect() {
    std::fflush(stdout);
    ::dup2(FFds[1], STDOUT_FILENO);
  }

  // In the parent, after the child has ended: everything it wrote.
  std::string Take() {
    CloseEnd(1);
    std::string Out;
    char Buffer[4096];
    ssize_t Got;
    while (FFds[0] >= 0 && (Got = ::read(FFds[0], Buffer, sizeof Buffer)) > 0)
      Out.append(Buffer, static_cast<std::size_t>(Got));
    CloseEnd(0);
    return Out;
  }

private:
  void CloseEnd(int End) {
    if (FFds[End] >= 0) ::close(FFds[End]);
    FFds[End] = -1;
  }

  int FFds[2] = {-1, -1};
};

}  // namespace plasticarray::unittests

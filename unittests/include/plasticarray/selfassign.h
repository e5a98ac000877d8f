#pragma once

namespace plasticarray::unittests {

// X = X, written through a reference so that compilers do not flag the
// deliberate self-assignment.
template <class T>
void AssignToItself(T& X) {
  T& Same = X;
  X = Same;
}

}  // namespace plasticarray::unittests

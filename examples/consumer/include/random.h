#pragma once

// This project's own random numbers, under a name that the library's
// platform layer uses too.
namespace consumer {

constexpr unsigned NextRandom(unsigned State) { return State * 1103515245u + 12345u; }

}  // namespace consumer

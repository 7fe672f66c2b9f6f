// The interpreter's limits, each with its reason. Past a limit a script fails with the
// error named; nothing grows beyond it. Beyond these, the strings and arrays of all a
// script's values together are bounded by the engine's heap bound (SCRIPTPROP_HEAP_LIMIT).
#pragma once

#include <cstddef>

namespace platform::vbscript {

// The longest string a script may make (64 Mi characters, 128 MiB): "Out of string
// space" past it, so that a doubling loop fails instead of exhausting the memory.
constexpr std::size_t kMaxStringLength = std::size_t{1} << 26;

// The most elements an array made by a script may hold (16 Mi, 256 MiB of variants):
// "Out of memory" past it.
constexpr std::size_t kMaxArrayElements = std::size_t{1} << 24;

// The stack a running script may use (1 MiB, a fraction of a thread's): "Out of stack
// space" past it, checked at every procedure call, so that deep recursion fails cleanly.
constexpr std::size_t kMaxStackBytes = std::size_t{1} << 20;

}  // namespace platform::vbscript

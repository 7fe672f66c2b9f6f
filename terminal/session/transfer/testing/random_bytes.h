// Contents for the files of transfer tests: random bytes that hold every byte value, so
// that each control character a transfer escapes goes through it.
#pragma once

#include <cstddef>
#include <string>

// size bytes; the first 256 are 0 to 255, the rest random from the seed.
std::string RandomBytes(std::size_t size, unsigned seed);

// Random contents for transfer tests.
#include "terminal/session/transfer/testing/random_bytes.h"

#include <random>

// Builds repeatable test contents: the generator is seeded anew in each call, so equal arguments
// give equal bytes.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i < 256 ? i : random() & 0xFF);
    }
    return bytes;
}

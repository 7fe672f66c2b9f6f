// The local heap over the C heap.
#include "platform/security_memory.h"

#include <cstdlib>

#include "platform/errors.h"

namespace platform {

// Serves blocks from calloc or malloc and takes them back with free; a request for zero bytes
// becomes one byte, so null means failure only.
HLOCAL LocalAlloc(UINT flags, std::size_t bytes) {
    const std::size_t size = bytes == 0 ? 1 : bytes;
    void* block = (flags & LMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return block;
}

HLOCAL LocalFree(HLOCAL block) {
    std::free(block);
    return nullptr;
}

}  // namespace platform

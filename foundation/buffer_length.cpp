// The length rule shared by every IBuffer implementation.
#include "foundation/interfaces.h"
#include "platform/errors.h"

bool IBuffer::ClampLength(platform::DWORD requested, platform::DWORD capacity,
                          platform::DWORD& length) {
    if (requested > capacity) {
        length = capacity;
        platform::SetLastError(platform::ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    length = requested;
    return true;
}

// GetCurrentProcessId over getpid.
#include "platform/process_id.h"

#include <unistd.h>

namespace platform {

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

}  // namespace platform

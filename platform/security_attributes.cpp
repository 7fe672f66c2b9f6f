// Mode bits of created files and folders from their security attributes.
#include "platform/security_attributes.h"

namespace platform {

mode_t FileModeFromSecurityAttributes(const SECURITY_ATTRIBUTES* attributes, bool isDirectory) {
    const mode_t open = isDirectory ? 0777 : 0666;
    if (attributes == nullptr || attributes->lpSecurityDescriptor == nullptr) {
        return open;
    }
    // Until descriptors are read here, any descriptor keeps the object to its owner.
    return isDirectory ? 0700 : 0600;
}

}  // namespace platform

// Writing and reading whole runs of bytes through a descriptor.
#include "platform/descriptor_bytes.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

// Loops over the POSIX calls write and read until the whole run has been moved, since either may
// transfer fewer bytes than asked; a call cut short by a signal (EINTR) is simply repeated.
bool WriteAllBytes(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReadAllBytes(int descriptor, std::size_t limit, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    // Tested before each read, so the result can pass the limit by up to one buffer: with limit
    // 10, a 100-byte file may come back whole.
    while (bytes.size() <= limit) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace platform

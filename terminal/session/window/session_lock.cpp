// The session lock.
#include "terminal/session/window/session_lock.h"

void SessionLock::Lock(std::u16string_view password) {
    password_ = YUnicodeString(password.data(), static_cast<int>(password.size()), true);
    locked_ = true;
}

bool SessionLock::Unlock(std::u16string_view text) {
    const std::u16string_view stored(static_cast<const char16_t*>(password_),
                                     static_cast<std::size_t>(password_.GetLength()));
    if (stored != text) {
        return false;
    }
    ForceUnlock();
    return true;
}

void SessionLock::ForceUnlock() {
    locked_ = false;
    password_.Empty();
}

// The session lock.
#include "terminal/session/window/session_lock.h"

// Holds the password while locked; Unlock compares the whole text exactly and then goes through
// ForceUnlock, which clears both flag and password.
void SessionLock::Lock(std::u16string_view password) {
    password_ = ToYUnicodeString(password, true);
    locked_ = true;
}

bool SessionLock::Unlock(std::u16string_view text) {
    const std::u16string_view stored = ToU16View(password_);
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

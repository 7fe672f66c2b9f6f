// SessionLock: the user's lock of a session and its password.
//
// Locking stores the password (as a secure string, wiped when it changes or is freed);
// unlocking needs the same text, compared case-sensitively, and then wipes the stored
// password, which is no longer needed. A wrong text changes nothing. The caller empties
// the screen's title text on both (the frame then shows the session's own title).
#pragma once

#include <string_view>

#include "foundation/strings.h"

class SessionLock {
public:
    void Lock(std::u16string_view password);
    // True (and unlocked) when the text equals the password.
    bool Unlock(std::u16string_view text);
    // Clears the lock without a password (a configuration applied with unlock).
    void ForceUnlock();
    bool IsLocked() const { return locked_; }

private:
    YUnicodeString password_{u"", 0, true};
    bool locked_ = false;
};

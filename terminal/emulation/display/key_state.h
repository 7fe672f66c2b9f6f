// TermKeyState: what the session's key handling keeps between the key messages of a view,
// beside the display that shows the session.
#pragma once

#include "platform/types.h"

struct TermKeyState {
    // A key-up message is pending.
    platform::DWORD keyUpPending = 0;
    // The next character message is dropped: its key was already sent.
    platform::DWORD suppressNextChar = 0;
    // The NumLock re-synchronisation step: 0, or the session's 0x100 / 0x101 steps.
    platform::DWORD numLockSync = 0;
    // The user switches tabs in most-recently-used order (until Ctrl is released).
    platform::DWORD tabSwitching = 0;
};

// Keyboard accelerators: a key (with Shift, Ctrl and Alt as the entry says) that stands for
// a command. TranslateAcceleratorW turns a matching key message into WM_COMMAND (wParam:
// the command in the low word, 1 in the high word) sent to the window.
//
// A virtual-key entry (FVIRTKEY) matches WM_KEYDOWN or WM_SYSKEYDOWN of its key when the
// Shift, Ctrl and Alt keys are down exactly as its flags say (the key state of the message
// being handled); a character entry matches WM_CHAR of its character, or WM_SYSCHAR with
// FALT.
#pragma once

#include "platform/framework/resources.h"
#include "platform/window/window.h"

namespace platform {

// TRUE when the message matched an entry of the table (and the command was sent).
BOOL TranslateAcceleratorW(HWND window, const AcceleratorTable* table, MSG* message);

}  // namespace platform

// The keyboard layout: a US layout, as the platform's layout calls answer for it. Scan
// codes are those of PC set 1 (the low byte of a key message's scan-code field; the
// extended bit is separate), which the X11 back end delivers as the X key code less 8.
#pragma once

#include "platform/types.h"

namespace platform {

constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;

// MAPVK_VSC_TO_VK: the virtual key of a scan code (without the extended bit: the keypad's
// keys give their navigation keys, VK_HOME for 0x47, and Shift, Ctrl and Alt their common
// keys); MAPVK_VK_TO_VSC: the scan code of a virtual key. 0 when there is none.
UINT MapVirtualKeyW(UINT code, UINT mapType);

// The character the key makes under `keyState` (256 bytes, 0x80 down, 0x01 toggled for
// VK_CAPITAL): written to `buffer`, returning 1; 0 when the key makes none (Ctrl with Alt
// makes none on this layout). The layout has no dead keys, so nothing is kept between
// calls; `scanCode` and `flags` are not needed.
int ToUnicode(UINT virtualKey, UINT scanCode, const BYTE* keyState, char16_t* buffer, int size,
              UINT flags);

// The character a virtual key makes with Shift, Ctrl and Caps Lock as given (Alt aside);
// 0 when none. TranslateMessage and ToUnicode answer from it.
char16_t KeyboardLayoutCharacter(int virtualKey, bool shift, bool control, bool capsLock);

// The key that types a character on this layout: the virtual key in the low byte and the
// modifiers it needs in the high byte (1 Shift, 2 Ctrl); -1 when no key types it. The
// unshifted key is preferred, then Shift, then Ctrl (the control characters).
short VkKeyScanW(char16_t character);

}  // namespace platform

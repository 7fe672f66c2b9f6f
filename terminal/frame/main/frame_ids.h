// The main frame's resource ids (its menu, accelerators and icon, its main toolbar and the
// terminal's right-click menu) and the window class by which later starts of the program find
// a running frame.
#pragma once

#include "platform/types.h"

// The frame's resources (menu 128, accelerator table 128).
inline constexpr platform::UINT kFrameResourceId = 128;
inline constexpr platform::UINT kMainToolbarId = 133;
inline constexpr platform::UINT kFrameContextMenuId = 132;
// The window class the application registers for its frames.
inline constexpr char16_t kFrameWindowClassName[] = u"Yorlith Software - Ondrel";

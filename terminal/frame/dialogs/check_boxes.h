// Check boxes of the frame's dialogs read and set by window.
#pragma once

#include "platform/framework/dialog_controls.h"
#include "platform/window/window.h"

inline bool IsBoxChecked(platform::HWND box) {
    return platform::SendMessageW(box, platform::BM_GETCHECK, 0, 0) == platform::BST_CHECKED;
}

inline void SetBoxChecked(platform::HWND box, bool checked) {
    platform::SendMessageW(box, platform::BM_SETCHECK,
                           checked ? platform::BST_CHECKED : platform::BST_UNCHECKED, 0);
}

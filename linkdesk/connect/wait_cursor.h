// The wait cursor for the length of a scope, as long operations on the tree show it.
#pragma once

#include "platform/framework/resource_images.h"
#include "platform/window/window_cursor.h"

class WaitCursor {
public:
    WaitCursor()
        : saved_(platform::SetCursor(platform::LoadCursorW(nullptr, platform::IDC_WAIT))) {}
    ~WaitCursor() { platform::SetCursor(saved_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    platform::HCURSOR saved_;
};

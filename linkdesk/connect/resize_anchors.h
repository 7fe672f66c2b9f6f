// The anchors that keep a resizable dialog's controls in place as it is resized: one
// 32-bit word per control, its id in the low 16 bits and its anchor flags in the high 16.
// Flag 1 moves the control right by the change of width, 4 stretches its right edge
// instead (4 wins over 1); 2 moves it down by the change of height, 8 stretches its bottom
// edge instead (8 wins over 2). The first size only records the client size; each later
// one moves the controls by the difference to the size before.
#pragma once

#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

class ResizeAnchors {
public:
    static constexpr platform::DWORD kMoveRight = 1;
    static constexpr platform::DWORD kMoveDown = 2;
    static constexpr platform::DWORD kStretchRight = 4;
    static constexpr platform::DWORD kStretchDown = 8;

    void Add(platform::UINT id, platform::DWORD flags);
    // A new client size of the dialog: the controls follow it (after the first).
    void OnSize(platform::HWND dialog, int width, int height);
    // Forgets the recorded size: the next size is a first one again.
    void Reset() { recorded_ = false; }

private:
    std::vector<platform::DWORD> anchors_;
    bool recorded_ = false;
    int width_ = 0;
    int height_ = 0;
};

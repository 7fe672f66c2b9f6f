// Whether a control bar shows, and showing or hiding it in its frame.
#include "terminal/frame/main/control_bar_shown.h"

#include "platform/framework/control_bar.h"
#include "platform/framework/frame_wnd.h"
#include "platform/window/window.h"

bool IsControlBarShown(const platform::ControlBar& bar) {
    const platform::HWND window = bar.GetBarWindow();
    return window != nullptr && platform::IsWindowVisible(window) != platform::FALSE;
}

void ShowControlBarOf(platform::FrameWnd& frame, platform::ControlBar& bar, bool show) {
    if (bar.GetBarWindow() != nullptr && show != IsControlBarShown(bar)) {
        frame.ShowControlBar(&bar, show, false);
    }
}

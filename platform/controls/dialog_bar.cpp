// Dialog bars: a template's controls on a bar docked in a frame.
#include "platform/controls/dialog_bar.h"

#include "platform/controls/control_paint.h"
#include "platform/errors.h"
#include "platform/framework/frame_wnd.h"

namespace platform {

const MessageMap* DialogBar::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&DialogBar::OnPaint>(WM_PAINT),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

LRESULT DialogBar::OnPaint(WPARAM, LPARAM) {
    controls::PaintControl(GetSafeHwnd(), controls::PaintFace);
    return 0;
}

bool DialogBar::Create(FrameWnd* frame, UINT templateId, DWORD style, UINT id) {
    const DialogTemplate* found = FindDialogTemplate(nullptr, templateId);
    if (found == nullptr || frame == nullptr) {
        SetLastError(found == nullptr ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return false;
    }
    template_ = *found;
    // A child of the frame, seen when the creation style asks; no caption or frame of a
    // dialog's own.
    template_.style = (found->style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE |
                                        WS_SYSMENU | CBRS_ALL)) |
                      WS_CHILD | (style & WS_VISIBLE);
    SetBarStyle(style);
    if (!Dialog::Create(templateId, frame)) {
        return false;
    }
    SetWindowLongPtrW(GetSafeHwnd(), GWLP_ID, static_cast<LONG_PTR>(id));
    RECT window{};
    GetWindowRect(GetSafeHwnd(), &window);
    size_ = SIZE{window.right - window.left, window.bottom - window.top};
    return true;
}

SIZE DialogBar::CalcFixedLayout(bool stretch, bool horizontal) {
    if (!stretch) {
        return size_;
    }
    // The frame gives the length; the depth is the template's.
    return horizontal ? SIZE{0, size_.cy} : SIZE{size_.cx, 0};
}

void DialogBar::OnUpdateCmdUI(FrameWnd* target, bool disableIfNoHandler) {
    UpdateDialogControls(GetSafeHwnd(), target, disableIfNoHandler);
}

bool DialogBar::PreTranslateMessage(MSG* message) {
    if (message->message == WM_KEYDOWN && message->wParam == VK_TAB) {
        return IsDialogMessageW(GetSafeHwnd(), message) != FALSE;
    }
    return false;
}

bool DialogBar::OnCmdMsg(CommandRequest& request) {
    if (DispatchCommand(request)) {
        return true;
    }
    FrameWnd* frame = GetParentFrame();
    return frame != nullptr && frame->OnCmdMsg(request);
}

bool DialogBar::OnInitDialog() {
    Dialog::OnInitDialog();
    return false;  // the focus stays where it is
}

}  // namespace platform

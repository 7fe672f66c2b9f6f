// Anchored controls of a resizable dialog (see resize_anchors.h).
#include "linkdesk/connect/resize_anchors.h"

#include "platform/framework/wnd.h"
#include "platform/window/window.h"

// Shifts and stretches a dialog's controls as its client area changes. Add packs a control into
// one word, so 1001 with kStretchRight becomes 0x000403E9, and OnSize unpacks it again. OnSize
// works with the change since the previous call, so a size that is not reported to it shows up in
// the next difference.
void ResizeAnchors::Add(platform::UINT id, platform::DWORD flags) {
    anchors_.push_back((flags << 16) | (id & 0xFFFF));
}

void ResizeAnchors::OnSize(platform::HWND dialog, int width, int height) {
    if (!recorded_) {
        recorded_ = true;
        width_ = width;
        height_ = height;
        return;
    }
    const int dx = width - width_;
    const int dy = height - height_;
    width_ = width;
    height_ = height;
    if (dx == 0 && dy == 0) {
        return;
    }
    for (const platform::DWORD anchor : anchors_) {
        const platform::HWND control =
            platform::GetDlgItem(dialog, static_cast<int>(anchor & 0xFFFF));
        if (control == nullptr) {
            continue;
        }
        const platform::DWORD flags = anchor >> 16;
        platform::RECT rect{};
        platform::GetWindowRect(control, &rect);
        platform::POINT corner{rect.left, rect.top};
        // MoveWindow expects the parent's client coordinates, while GetWindowRect gives screen
        // ones. Only the corner needs converting; width and height are differences and stay the
        // same.
        platform::ScreenToClient(dialog, &corner);
        int left = corner.x;
        int top = corner.y;
        int controlWidth = rect.right - rect.left;
        int controlHeight = rect.bottom - rect.top;
        if ((flags & kStretchRight) != 0) {
            controlWidth += dx;
        } else if ((flags & kMoveRight) != 0) {
            left += dx;
        }
        if ((flags & kStretchDown) != 0) {
            controlHeight += dy;
        } else if ((flags & kMoveDown) != 0) {
            top += dy;
        }
        platform::MoveWindow(control, left, top, controlWidth, controlHeight, platform::TRUE);
    }
}

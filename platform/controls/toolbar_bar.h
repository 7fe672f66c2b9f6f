// A toolbar as a control bar: a toolbar control (toolbar.h) that a frame docks along an
// edge and lays out. It asks for the width of its buttons and the height of one button;
// at idle time its buttons take their commands' state from the frame's update handlers
// (enabled, checked), buttons whose commands nobody runs being disabled. Its clicks go to
// the window it was made in (the frame) as WM_COMMAND, also after a rebar took it as a
// band.
#pragma once

#include <string>

#include "platform/controls/toolbar.h"
#include "platform/framework/control_bar.h"
#include "platform/framework/wnd.h"

namespace platform {

class ToolBar : public Wnd, public ControlBar {
public:
    // `controlStyle`: the toolbar control's styles (TBSTYLE_...); `style`: the bar style
    // (CBRS_...) and the window style.
    bool CreateEx(Wnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // One button per id, with the images in order (an id of 0 makes a separator).
    bool SetButtons(const UINT* ids, int count);
    // The images: a bitmap resource of the module cut into images of the image size.
    bool LoadBitmap(UINT bitmapId);
    // The button size and the image size (before the first bitmap is loaded).
    void SetSizes(SIZE button, SIZE image);
    bool SetButtonText(int index, const std::u16string& text);
    void SetButtonInfo(int index, UINT id, BYTE style, int image);
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, RECT* rect) const;

    HWND GetBarWindow() const override { return GetSafeHwnd(); }
    SIZE CalcFixedLayout(bool stretch, bool horizontal) override;
    void OnUpdateCmdUI(FrameWnd* target, bool disableIfNoHandler) override;
};

}  // namespace platform

// A dialog bar: a control bar made from a dialog template, whose controls sit on the bar
// as on a dialog and whose commands and notifications go to the frame's command route.
// The frame gives it its whole width (height) along its edge and the template's height
// (width); at idle time its controls take their commands' state from the frame's update
// handlers, push buttons whose commands nobody runs being disabled. Of the dialog keys only
// Tab and Shift+Tab work on it (Enter and Escape do not close it); every other message goes
// on to the frame's pre-translation (its shortcuts and command bars). It paints its
// background in the face colour of buttons.
#pragma once

#include "platform/framework/control_bar.h"
#include "platform/framework/dialog.h"

namespace platform {

class DialogBar : public Dialog, public ControlBar {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // Creates the bar from template `templateId` as child `id` of the frame; `style` holds
    // the bar style (CBRS_...) and the window style (WS_VISIBLE shows it). False with the
    // last error when the template is missing or a control cannot be made.
    bool Create(FrameWnd* frame, UINT templateId, DWORD style, UINT id);

    HWND GetBarWindow() const override { return GetSafeHwnd(); }
    SIZE CalcFixedLayout(bool stretch, bool horizontal) override;
    void OnUpdateCmdUI(FrameWnd* target, bool disableIfNoHandler) override;

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    bool PreTranslateMessage(MSG* message) override;
    // Commands go to the bar, then along the route of the frame it sits in.
    bool OnCmdMsg(CommandRequest& request) override;

protected:
    const DialogTemplate* LoadTemplate() override { return &template_; }
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);

private:
    DialogTemplate template_{};
    SIZE size_{};  // the template's size in pixels
};

}  // namespace platform

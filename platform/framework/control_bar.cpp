// Control bars: finding a window's bar and updating a bar's controls from the commands.
#include "platform/framework/control_bar.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/frame_wnd.h"

namespace platform {
namespace {

// The state of a command applied to a control window.
class ControlCmdUI : public CmdUI {
public:
    // Binds one command's state to one control; each override below records the state in CmdUI
    // first, then applies it to the window.
    ControlCmdUI(UINT commandId, HWND control) : CmdUI(commandId), control_(control) {}

    void Enable(bool on) override {
        CmdUI::Enable(on);
        // Calls EnableWindow only on a real change, since the update is repeated at idle time.
        if ((IsWindowEnabled(control_) != FALSE) != on) {
            EnableWindow(control_, on ? TRUE : FALSE);
        }
    }
    void SetCheck(int state) override {
        CmdUI::SetCheck(state);
        SendMessageW(control_, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    }
    void SetText(const std::u16string& newText) override {
        CmdUI::SetText(newText);
        // Rewriting identical text would repaint the control on each update.
        if (WindowText(control_) != newText) {
            SetWindowTextW(control_, newText.c_str());
        }
    }

private:
    HWND control_;
};

bool IsPushButton(HWND control) {
    const DWORD kind = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
    // The style's type bits mean a button kind only on a button: a left-aligned static has type 0
    // too, the value of BS_PUSHBUTTON, so the control is asked first.
    return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0 &&
           (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

}  // namespace

ControlBar* ControlBarFromHandle(HWND window) {
    // ControlBar does not derive from Wnd, so the cast works on the object's runtime type; a null
    // Wnd gives null.
    return dynamic_cast<ControlBar*>(Wnd::FromHandle(window));
}

void UpdateDialogControls(HWND window, FrameWnd* target, bool disableIfNoHandler) {
    if (target == nullptr) {
        return;
    }
    for (HWND control : ChildWindows(window)) {
        const auto id = static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID));
        // Testing the low 16 bits catches -1 stored as 0xFFFF or as 0xFFFFFFFF.
        if (id == 0 || (id & 0xFFFF) == 0xFFFF) {  // no id, or a label's -1
            continue;
        }
        ControlCmdUI state(id, control);
        state.DoUpdate(*target, disableIfNoHandler && IsPushButton(control));
    }
}

}  // namespace platform

// The static control: text, icon and frames, and the clicks of a notifying one.
#include "platform/controls/static_control.h"

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/framework/wnd.h"

namespace platform::controls {

// Answers a static control's messages and paints it from its style, window text and icon. Only the
// icon is state of its own; the rest is read from the window at each paint, so a change of style
// or text needs no copying here. Messages it does not handle go on to the default procedure.
class StaticControl : public ControlWindow {
public:
    StaticControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_GETDLGCODE:
                return DLGC_STATIC;
            // The previous icon is handed back to the sender and the new one is only referenced:
            // this class destroys neither, so an icon has to outlive its use here.
            case STM_SETICON: {
                HICON previous = icon_;
                icon_ = reinterpret_cast<HICON>(wParam);
                Redraw();
                return reinterpret_cast<LRESULT>(previous);
            }
            case STM_GETICON:
                return reinterpret_cast<LRESULT>(icon_);
            case WM_LBUTTONUP:
                // The style is tested at each click, so setting or clearing SS_NOTIFY later takes
                // effect at once. Without it the click is still consumed.
                if ((StyleOf(window_) & SS_NOTIFY) != 0) {
                    NotifyCommand(window_, STN_CLICKED);
                }
                return 0;
            case WM_LBUTTONDBLCLK:
                if ((StyleOf(window_) & SS_NOTIFY) != 0) {
                    NotifyCommand(window_, STN_DBLCLK);
                }
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    void Paint(HDC dc, const RECT& client) const override {
        // The parent (or the control itself, reflected) may choose the colours.
        const HBRUSH brush = AskParentColors(window_, dc, WM_CTLCOLORSTATIC);
        PaintStatic(dc, client,
                    StaticLook{StyleOf(window_), WindowText(window_), icon_,
                               IsWindowEnabled(window_) != FALSE, brush});
    }

    HICON icon_ = nullptr;
};

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<StaticControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

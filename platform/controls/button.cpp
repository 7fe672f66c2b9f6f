// The button control: check states, clicks by mouse and Space, focus and dialog codes.
#include "platform/controls/button.h"

#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/owner_draw.h"
#include "platform/drawing/shapes.h"
#include "platform/framework/wnd.h"

namespace platform::controls {
namespace {

// The radio buttons of the window's group: from the WS_GROUP item at or before it to the
// item before the next WS_GROUP item, in z-order.
std::vector<HWND> RadioGroupOf(HWND window) {
    const std::vector<HWND> siblings = ChildWindows(GetParent(window));
    // Stays 0 when no sibling up to the window has WS_GROUP, so the group then starts at the first
    // child.
    std::size_t first = 0;
    std::size_t at = 0;
    // Keeps the latest WS_GROUP item seen until the window is reached. For siblings A (WS_GROUP),
    // B, C (WS_GROUP), D and window B, first is 0 and at is 1; the second loop stops at C and
    // yields A and B.
    for (std::size_t index = 0; index < siblings.size(); ++index) {
        if ((StyleOf(siblings[index]) & WS_GROUP) != 0) {
            first = index;
        }
        if (siblings[index] == window) {
            at = index;
            break;
        }
    }
    std::vector<HWND> group;
    for (std::size_t index = first; index < siblings.size(); ++index) {
        // Only items after the window can end the group, since the window or the item that starts
        // its group carries WS_GROUP itself.
        if (index > at && (StyleOf(siblings[index]) & WS_GROUP) != 0) {
            break;
        }
        group.push_back(siblings[index]);
    }
    return group;
}

}  // namespace

// One button window's state and behaviour. Mouse, Space and BM_CLICK all end in Click, which
// updates automatic kinds and notifies the parent; SetCheck and SetPushed are the only places that
// change check_ and pushed_, and they redraw only on a real change.
class ButtonControl : public ControlWindow {
public:
    ButtonControl(HWND window, const CREATESTRUCTW& create) : ControlWindow(window) {
        // A group box is a frame the controls it holds show through, beneath them, and the
        // mouse passes it by.
        if ((static_cast<DWORD>(create.style) & BS_TYPEMASK) == BS_GROUPBOX) {
            SetWindowLongPtrW(window, GWL_EXSTYLE, create.dwExStyle | WS_EX_TRANSPARENT);
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_GETDLGCODE:
                return DialogCode();
            case WM_NCHITTEST:
                return IsGroupBox() ? HTTRANSPARENT : Default(message, wParam, lParam);
            case BM_GETCHECK:
                return static_cast<LRESULT>(check_);
            case BM_SETCHECK:
                SetCheck(wParam);
                return 0;
            case BM_GETSTATE:
                // The check value and the flags occupy separate bits: a checked button that is
                // pushed and focused gives 1 | 4 | 8 = 13.
                return static_cast<LRESULT>(check_ | (pushed_ ? BST_PUSHED : 0) |
                                            (GetFocus() == window_ ? BST_FOCUS : 0));
            case BM_SETSTATE:
                SetPushed(wParam != 0);
                return 0;
            case BM_SETSTYLE:
                // Only the low 16 bits, which hold the button styles, are replaced; window styles
                // above them survive. Style 0x50010003 with wParam 9 becomes 0x50010009.
                SetWindowLongPtrW(
                    window_, GWL_STYLE,
                    static_cast<LONG_PTR>((StyleOf(window_) & ~0xFFFFu) | (wParam & 0xFFFF)));
                if (lParam != 0) {
                    Redraw();
                }
                return 0;
            case BM_GETIMAGE:
                return reinterpret_cast<LRESULT>(image_);
            // The previous image goes back to the caller; the control stores the pointer and never
            // frees it.
            case BM_SETIMAGE: {
                void* previous = image_;
                image_ = reinterpret_cast<void*>(lParam);
                Redraw();
                return reinterpret_cast<LRESULT>(previous);
            }
            case BM_CLICK:
                Click();
                return 0;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                OnButtonDown(message);
                return 0;
            case WM_MOUSEMOVE:
                // Without the capture no press is under way, so plain hovering changes nothing.
                // During a press the button pops up when the pointer leaves and goes down again
                // when it returns.
                if (GetCapture() == window_) {
                    SetPushed(Contains(ClientRect(window_), PointOf(lParam)));
                }
                return 0;
            case WM_LBUTTONUP:
                OnButtonUp(PointOf(lParam));
                return 0;
            // Also arrives when another window takes the capture in mid-press; the button comes up
            // without a click.
            case WM_CAPTURECHANGED:
                SetPushed(false);
                return 0;
            case WM_KEYDOWN:
                if (wParam == VK_SPACE && !IsGroupBox()) {
                    spacePressed_ = true;
                    SetPushed(true);
                }
                return 0;
            case WM_KEYUP:
                // Requires the matching key-down here, so releasing a Space that was pressed in
                // another window doesn't click this one.
                if (wParam == VK_SPACE && spacePressed_) {
                    spacePressed_ = false;
                    SetPushed(false);
                    // Comes last, so the button is already up and the key forgotten when the
                    // parent is told.
                    Click();
                }
                return 0;
            case WM_SETFOCUS:
                Redraw();
                if ((StyleOf(window_) & BS_NOTIFY) != 0) {
                    NotifyCommand(window_, BN_SETFOCUS);
                }
                return 0;
            case WM_KILLFOCUS:
                // Forgetting the key means that a Space released after the focus has left can't
                // click.
                spacePressed_ = false;
                SetPushed(false);
                // Needed besides SetPushed, which redraws only if the button was down, because the
                // focus look changes in either case.
                Redraw();
                if ((StyleOf(window_) & BS_NOTIFY) != 0) {
                    NotifyCommand(window_, BN_KILLFOCUS);
                }
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    // Read from the window style at each use, so a BM_SETSTYLE change takes effect at once.
    DWORD Kind() const { return StyleOf(window_) & BS_TYPEMASK; }
    bool IsGroupBox() const { return Kind() == BS_GROUPBOX; }
    bool IsRadio() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }
    bool IsThreeState() const { return Kind() == BS_3STATE || Kind() == BS_AUTO3STATE; }
    bool IsCheckable() const {
        return Kind() == BS_CHECKBOX || Kind() == BS_AUTOCHECKBOX || IsThreeState() || IsRadio();
    }

    // Tells a dialog how to treat the button: whether it can be the default one, whether it is a
    // radio button, or, for a group box, that it is just static.
    LRESULT DialogCode() const {
        switch (Kind()) {
            case BS_DEFPUSHBUTTON:
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            case BS_PUSHBUTTON:
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            case BS_GROUPBOX:
                return DLGC_STATIC;
            default:
                return DLGC_BUTTON;
        }
    }

    void SetCheck(WPARAM value) {
        if (!IsCheckable()) {
            return;
        }
        // Reduces the value to what the kind can show: 2 (BST_INDETERMINATE) is kept by a
        // three-state button but becomes BST_CHECKED on a two-state one, as does any other nonzero
        // value.
        const WPARAM check = IsThreeState() && value == BST_INDETERMINATE ? BST_INDETERMINATE
                             : value != 0                                 ? BST_CHECKED
                                                                          : BST_UNCHECKED;
        if (check != check_) {
            check_ = check;
            Redraw();
        }
    }

    void SetPushed(bool pushed) {
        if (pushed != pushed_) {
            pushed_ = pushed;
            Redraw();
        }
    }

    void OnButtonDown(UINT message) {
        if (IsGroupBox()) {
            return;
        }
        // With BS_NOTIFY the second press is reported as a double click instead of starting a
        // press. No capture is taken, so the release that follows is ignored by OnButtonUp.
        // Without the style it acts as an ordinary press.
        if (message == WM_LBUTTONDBLCLK && (StyleOf(window_) & BS_NOTIFY) != 0) {
            NotifyCommand(window_, BN_DOUBLECLICKED);
            return;
        }
        SetFocus(window_);
        SetCapture(window_);
        SetPushed(true);
    }

    void OnButtonUp(POINT point) {
        // No capture means that the press didn't start here or was cancelled, so the release is no
        // click.
        if (GetCapture() != window_) {
            return;
        }
        // Decided before the capture is released. Releasing it brings WM_CAPTURECHANGED, which
        // only raises the button, so the click still goes ahead.
        const bool inside = Contains(ClientRect(window_), point);
        ReleaseCapture();
        SetPushed(false);
        if (inside) {
            Click();
        }
    }

    // Changes an automatic button's state and tells the parent.
    void Click() {
        // BM_CLICK reaches this without passing the mouse and key checks, so group boxes are
        // turned away here too.
        if (IsGroupBox()) {
            return;
        }
        switch (Kind()) {
            case BS_AUTOCHECKBOX:
                SetCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
                break;
            case BS_AUTO3STATE:
                // Cycles unchecked, checked, indeterminate, and back to unchecked.
                SetCheck(check_ == BST_UNCHECKED ? BST_CHECKED
                         : check_ == BST_CHECKED ? BST_INDETERMINATE
                                                 : BST_UNCHECKED);
                break;
            case BS_AUTORADIOBUTTON:
                // Sets rather than toggles, so clicking a checked radio button leaves it checked.
                SetCheck(BST_CHECKED);
                for (HWND other : RadioGroupOf(window_)) {
                    const bool autoRadio = (StyleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
                    // The style bits alone prove nothing, since a sibling of another window class
                    // may use the same low bits for something else. Its dialog code confirms that
                    // it really is a radio button before it is unchecked.
                    if (other != window_ && autoRadio &&
                        (SendMessageW(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0) {
                        SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
                    }
                }
                break;
            default:
                break;
        }
        // Sent after the state change, so a parent that asks for the check state sees the new one.
        // Kinds that aren't automatic only notify, and the parent sets their check itself.
        NotifyCommand(window_, BN_CLICKED);
    }

    void Paint(HDC dc, const RECT& client) const override {
        // The parent draws the whole face of an owner-drawn button from these state flags, so none
        // of the standard painting below runs.
        if (Kind() == BS_OWNERDRAW) {
            const bool enabled = IsWindowEnabled(window_) != FALSE;
            const UINT state = (pushed_ ? ODS_SELECTED : 0) |
                               (GetFocus() == window_ ? ODS_FOCUS : 0) |
                               (enabled ? 0 : ODS_DISABLED);
            DrawOwnerItem(window_, ODT_BUTTON, 0, state, dc, client, 0);
            return;
        }
        const bool pushButton = Kind() == BS_PUSHBUTTON || Kind() == BS_DEFPUSHBUTTON;
        const HBRUSH background =
            AskParentColors(window_, dc, pushButton ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
        // An icon given to a push button (BM_SETIMAGE) shows on its face.
        const HICON icon = pushButton ? static_cast<HICON>(image_) : nullptr;
        PaintButton(dc, client,
                    ButtonLook{Kind(), WindowText(window_), check_, pushed_, GetFocus() == window_,
                               IsWindowEnabled(window_) != FALSE, background, icon});
    }

    WPARAM check_ = BST_UNCHECKED;
    bool pushed_ = false;
    // Kept apart from pushed_, which the mouse and BM_SETSTATE also change; only a Space key-down
    // sets this one.
    bool spacePressed_ = false;
    void* image_ = nullptr;
};

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<ButtonControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls
